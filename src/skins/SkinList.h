#pragma once

#include <functional>

#include <QScrollArea>
#include <QVariant>

class QLayout;

// A scrolling list that wears a list skin: "fangjianliebiao" (one column of rows 10 pixels
// apart, each row as wide as the list, at least 5 rows tall when given no height) or
// "xingxiangliebiao" (tiles in rows). It draws nothing of its own: no border, no background,
// no look for disabled. Each data item is shown by a widget that the item renderer makes; the
// default renderer shows the item's "label" (or the item itself) as text.
class SkinList : public QScrollArea {
    Q_OBJECT
public:
    using ItemRenderer = std::function<QWidget*(const QVariant& item, QWidget* parent)>;

    explicit SkinList(QWidget* parent = nullptr);
    SkinList(const QString& skinClass, QWidget* parent = nullptr);

    static QStringList skinClasses();
    QString skinClass() const { return m_skinClass; }
    // Unknown names keep the one column.
    void setSkinClass(const QString& skinClass);

    void setItemRenderer(ItemRenderer renderer);
    QVariantList dataProvider() const { return m_data; }
    void setDataProvider(const QVariantList& data);

    int count() const { return int(m_rows.size()); }
    QWidget* itemWidget(int index) const { return m_rows.value(index); }
    int selectedIndex() const { return m_selected; }
    QVariant selectedItem() const { return m_data.value(m_selected); }

    // The gaps between rows and between tiles, in pixels.
    int verticalGap() const;
    int horizontalGap() const;

    QSize sizeHint() const override;

signals:
    // A row was tapped (pressed and released on it without dragging the list).
    void itemClick(int index, const QVariant& item);
    // The list was tapped where no row is (between the rows or below the last).
    void spaceClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    QString m_skinClass;
    ItemRenderer m_renderer;
    QVariantList m_data;
    QList<QWidget*> m_rows;
    QWidget* m_group;
    QLayout* m_layout = nullptr;
    int m_selected = -1;
    QPoint m_pressAt;
    int m_pressed = -1;
};
