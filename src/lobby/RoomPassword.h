#pragma once

#include <QPointer>
#include <QWidget>

class MyLabel;
class QLineEdit;
class SmallButton;

// The call-out that asks for a room's password: the room's name, a masked field and the buttons
// "确定" and "取消", in a translucent black box with an arrow pointing at the row it was opened
// for. It only collects the text; whoever opened it reads it from `closed`. Not modal, and used
// once: a closed prompt is never reopened.
class RoomPassword : public QWidget {
    Q_OBJECT
public:
    explicit RoomPassword(QWidget* parent);

    QString RoomName() const { return m_roomName; }
    // The name label follows every change, open or not.
    void setRoomName(const QString& name);

    // Opens next to `owner` (below it when there is room, else above), or next to `box` in the
    // owner's coordinates when one is given (a row that a list paints); without an owner, in
    // the middle of the parent.
    void open(QWidget* owner, const QRect& box = QRect());
    bool isOpen() const { return m_open; }

    void OnConfirm();
    void OnCancle();

    MyLabel* nameLabel() const { return m_name; }
    QLineEdit* txtpwd() const { return m_txtpwd; }
    SmallButton* confirmButton() const { return m_confirm; }
    SmallButton* cancelButton() const { return m_cancel; }

signals:
    // `commit` true with the typed text (maybe empty) on "确定"; false with no text on "取消".
    void closed(bool commit, const QString& data);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void finish(bool commit, const QString& data);
    void place();

    QString m_roomName;
    MyLabel* m_name;
    QLineEdit* m_txtpwd;
    SmallButton* m_confirm;
    SmallButton* m_cancel;
    QPointer<QWidget> m_owner;
    QRect m_box;
    bool m_open = false;
    bool m_arrowUp = true;
    int m_arrowX = 0;
};
