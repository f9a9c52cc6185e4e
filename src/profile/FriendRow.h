#pragma once

#include <QWidget>

class MyLabel;

// A row of the friend centre's list: one line of plain text over the list's row background,
// with the selection highlight. The two row kinds differ only in what text and colour they take
// from their item.
class FriendRow : public QWidget {
    Q_OBJECT
public:
    explicit FriendRow(QWidget* parent = nullptr);

    MyLabel* label() const { return m_label; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    static constexpr quint32 DefaultColor = 0x000000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MyLabel* m_label;
    bool m_selected = false;
};
