#pragma once

#include <memory>

#include <QWidget>

class MyLabel;
class QLabel;
class RoomRecord;

// One row of the lobby's room list: kind icon and room name on the first line; level range,
// players against seats and the game's state on the second; a rounded translucent background
// whose border is thick and light while the row is the list's selection. Taps go to the list.
class roomitem_shuping : public QWidget {
    Q_OBJECT
public:
    explicit roomitem_shuping(QWidget* parent = nullptr);

    std::shared_ptr<RoomRecord> data() const { return m_data; }
    // A null record empties every value, so a row never shows another room's texts.
    void setData(const std::shared_ptr<RoomRecord>& record);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    QLabel* icontype() const { return m_icontype; }
    QString iconPicture() const { return m_iconPicture; }
    MyLabel* labelroomname() const { return m_labelroomname; }
    MyLabel* labeldengji() const { return m_labeldengji; }
    MyLabel* labelzaixian() const { return m_labelzaixian; }
    MyLabel* labelstatus() const { return m_labelstatus; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MyLabel* makeField(quint32 color, int fontSize, const QString& text);

    std::shared_ptr<RoomRecord> m_data;
    bool m_selected = false;
    QString m_iconPicture;
    QLabel* m_icontype;
    MyLabel* m_labelroomname;
    MyLabel* m_labeldengji;
    MyLabel* m_labelzaixian;
    MyLabel* m_labelstatus;
};
