/*
 * Opens message boxes and chooses the window they appear over. Each call to show builds a fresh
 * AlertShow, which then fills, places and opens itself in shownow. Without a parent, the
 * registered host window is used, or a fallback looked up at that moment.
 */
#include "app/Alert.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "app/AlertShow.h"

namespace {
QPointer<QWidget>& hostWindow()
{
    // The QPointer turns null when the window is destroyed, so host() then falls back to its other
    // choices instead of returning a dangling pointer.
    static QPointer<QWidget> window;
    return window;
}
} // namespace

const QString Alert::alertYesOrNo = QStringLiteral("alertYesOrNo");
const QString Alert::alertYesOrNoOrCancel = QStringLiteral("alertYesOrNoOrCancel");
const QString Alert::alertConfirm = QStringLiteral("alertConfirm");
const QString Alert::alertOK = QStringLiteral("alertOK");
const QString Alert::YES = QStringLiteral("event_alert_yes");
const QString Alert::NO = QStringLiteral("event_alert_no");
const QString Alert::CANCEL = QStringLiteral("event_alert_cancel");

AlertShow* Alert::show(const QString& message, const QString& title, const QString& type, QWidget* parent,
                       Callback callback, bool autoClose)
{
    auto* box = new AlertShow(parent ? parent->window() : host());
    box->shownow(message, title, type, parent, std::move(callback), autoClose);
    return box;
}

void Alert::setHost(QWidget* window)
{
    hostWindow() = window;
}

QWidget* Alert::host()
{
    if (hostWindow())
        return hostWindow();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* largest = nullptr;
    // Message boxes are skipped here, and of two windows with equal area the first one listed
    // wins.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<AlertShow*>(w)
            && (!largest || w->width() * w->height() > largest->width() * largest->height()))
            largest = w;
    }
    return largest;
}
