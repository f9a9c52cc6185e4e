#pragma once

#include <QLayout>
#include <QList>

// Items as equal cells in rows, filled left to right, as many columns as fit the width; each
// item at its own size, centred across its cell and at its top. A hidden widget takes no cell
// unless its size policy keeps its size when hidden, so the others close up around it.
class TileLayout : public QLayout {
    Q_OBJECT
public:
    TileLayout(int horizontalGap, int verticalGap, QWidget* parent = nullptr);
    ~TileLayout() override;

    int horizontalGap() const { return m_hGap; }
    int verticalGap() const { return m_vGap; }
    int columnCount(int width) const;
    // Rows the items that take a cell fill at this width (0 when none does).
    int rowCount(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> placedItems() const;
    QSize cellSize() const;
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_hGap;
    int m_vGap;
};
