#pragma once

#include <QAbstractItemView>

// The list skin "fangjianliebiao" over a model: one column of rows of one height, 10 pixels
// apart, each as wide as the list less a pixel on either side, at least 5 rows tall when given
// no height. Rows are painted by the item delegate, and only the rows in sight are touched at
// all, so a list of thousands costs what a screenful does. It draws nothing of its own (no
// frame, no background). Taps, not Qt's selection behaviour, choose a row: a press and release
// on one row without dragging selects it and reports it; the same on the space between or below
// the rows reports that instead. The selected row is painted with State_Selected.
class SkinListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit SkinListView(QWidget* parent = nullptr);

    // The height of every row, in pixels; the delegate's size hint is not asked.
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int verticalGap() const;

    int count() const;
    int selectedIndex() const { return m_selected; }
    // -1 clears the selection.
    void setSelectedIndex(int row);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

    void setModel(QAbstractItemModel* model) override;
    void reset() override;
    QSize sizeHint() const override;

signals:
    // A row was tapped (pressed and released on it without dragging the list).
    void itemClick(int index);
    // The list was tapped where no row is (between the rows or below the last).
    void spaceClick();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The row's box in content coordinates (before scrolling).
    QRect rowBox(int row) const;
    int contentHeight() const;

    int m_rowHeight = 30;
    int m_selected = -1;
    QPoint m_pressAt;
    int m_pressed = -1;
};
