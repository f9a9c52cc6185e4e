#pragma once

#include <memory>

#include <QRect>
#include <QString>

class QPainter;
class QPixmap;
class RoomRecord;

// One row of the lobby's room list, as the list's delegate paints it: kind icon and room name on
// the first line; level range, players against seats and the game's state on the second; a
// rounded translucent background whose border is thick and light while the row is the list's
// selection. A plain value, made for the row being painted: a list of thousands of rooms keeps
// no widget, text document or picture per row. Taps go to the list.
class roomitem_shuping {
public:
    // One of the row's one-line text fields: its text, colour and box in the row.
    class Field {
    public:
        QString text() const { return m_text; }
        quint32 color() const { return m_color; }
        int fontSize() const { return m_fontSize; }
        QRect geometry() const { return m_geometry; }

    private:
        friend class roomitem_shuping;
        QString m_text;
        quint32 m_color = 0;
        int m_fontSize = 0;
        QRect m_geometry;
    };

    roomitem_shuping();

    std::shared_ptr<RoomRecord> data() const { return m_data; }
    // A null record empties every value, so a row never shows another room's texts.
    void setData(const std::shared_ptr<RoomRecord>& record);
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // The row's width as the list gives it; the name takes the rest of the first line.
    int width() const { return m_width; }
    void setWidth(int width);
    int height() const;

    QRect icontype() const { return m_icontype; }
    QString iconPicture() const { return m_iconPicture; }
    // The icon as drawn: the picture scaled to its box, shared by every row that shows it.
    QPixmap icon() const;
    const Field& labelroomname() const { return m_labelroomname; }
    const Field& labeldengji() const { return m_labeldengji; }
    const Field& labelzaixian() const { return m_labelzaixian; }
    const Field& labelstatus() const { return m_labelstatus; }
    // The three captions "等级：", "人数：", "状态：".
    const Field& caption(int i) const { return m_captions[i]; }

    QSize sizeHint() const;
    // Draws the row with its top left corner at the painter's origin.
    void paint(QPainter* painter) const;

private:
    static Field field(quint32 color, int fontSize, const QString& text, const QRect& geometry);
    static void paintField(QPainter* painter, const Field& field);

    std::shared_ptr<RoomRecord> m_data;
    bool m_selected = false;
    int m_width = 0;
    QString m_iconPicture;
    QRect m_icontype;
    Field m_labelroomname;
    Field m_labeldengji;
    Field m_labelzaixian;
    Field m_labelstatus;
    Field m_captions[3];
};
