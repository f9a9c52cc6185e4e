#pragma once

#include <functional>

#include <QString>

class AlertShow;
class QWidget;

// The answer a message box hands its caller: `type` is Alert::YES, Alert::NO or Alert::CANCEL;
// `target` is the box, still open while the callback runs.
struct AlertEvent {
    QString type;
    AlertShow* target = nullptr;
};

// The message box facade. Each call of `show` opens a new, independent, non-modal box over the
// application window; several may be open at once. A box closes on a tap, calling the callback
// at most once, or by itself after 5 × 1 s (on Timer) without calling anything.
class Alert {
public:
    // Kinds of box.
    static const QString alertYesOrNo;         // "是" "否"
    static const QString alertYesOrNoOrCancel; // "是" "否" "取消"
    static const QString alertConfirm;         // "确认" "取消"
    static const QString alertOK;              // "确认"; so is any other kind
    // Answers: the first button always answers YES.
    static const QString YES;
    static const QString NO;
    static const QString CANCEL;

    using Callback = std::function<void(const AlertEvent&)>;

    // Returns the box it opened (for those who want to watch it); callers need not keep it.
    static AlertShow* show(const QString& message = QString(), const QString& title = QString(),
                           const QString& type = QString(), QWidget* parent = nullptr, Callback callback = {},
                           bool autoClose = true);

    // The window that boxes without a parent open over: the application's; else the active
    // window, else the largest visible window.
    static void setHost(QWidget* window);
    static QWidget* host();
};
