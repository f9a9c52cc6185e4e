#pragma once

#include <QList>
#include <QWidget>

#include "app/Alert.h"

class MyLabel;
class QTimer;
class SkinButton;
class Timer;

// One message box: a title band, a plain-text message and one to three buttons, over a
// translucent black panel. Opened once by Alert::show, closed once, never reused.
class AlertShow : public QWidget {
    Q_OBJECT
public:
    explicit AlertShow(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    // A notice joined to the box on show waits at most this long: a burst of them, handed out
    // over many turns of the event loop, lays out and paints the box once a frame, not once a turn.
    static constexpr int FrameMs = 16;
    // Sets the message once control is back in the event loop, or within `withinMs`: of many set
    // meanwhile, only the last is laid out.
    void setMessageSoon(const QString& message, int withinMs = 0);
    // Raises the box above its siblings unless it is there already: each raise repaints it.
    void comeOnTop();

    // Fills in and opens the box (see Alert::show).
    void shownow(const QString& message, const QString& title, const QString& type, QWidget* parent,
                 Alert::Callback callback, bool autoClose = false);

    MyLabel* txttitle() const { return m_txttitle; }
    MyLabel* txt() const { return m_txt; }
    // The buttons, left to right; the first is `alertOk`.
    QList<SkinButton*> buttons() const { return m_buttons; }
    SkinButton* alertOk() const { return m_buttons.first(); }
    Timer* timer() const { return m_timer; }
    bool isOpen() const { return m_open; }

    void onYes();
    void onNo();
    void onCancel();
    // Closes the box unanswered, as when its time runs out.
    void dismiss() { closeBox(); }

signals:
    // The box left the screen, by a tap or by itself.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addButton(const QString& caption, void (AlertShow::*handler)());
    void answer(const QString& type);
    void confirmCallBack(const AlertEvent& event);
    void fullExtent();
    void closeBox();
    void relayout();

    QString m_title;
    QString m_message;
    QString m_comingMessage;
    MyLabel* m_txttitle;
    MyLabel* m_txt;
    QWidget* m_btnGroup;
    QList<SkinButton*> m_buttons;
    Timer* m_timer;
    QTimer* m_messageComing;
    Alert::Callback m_confirmCallBack;
    bool m_open = false;
};
