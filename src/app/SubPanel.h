#pragma once

#include <QWidget>

class MyLabel;

// A page of the system panel that its own subsystem fills: until then it shows its title, so a
// player sees which page is open. The panel makes it visible through `Show` and hides it through
// `Hide` (or by its visibility alone, for pages without a leaving step).
class SubPanel : public QWidget {
    Q_OBJECT
public:
    SubPanel(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    MyLabel* titleLabel() const { return m_titleLabel; }
    // How often the panel entered and left the page (pages with a leaving step count it).
    int shownCount() const { return m_shown; }
    int hiddenCount() const { return m_hidden; }

    void Show();
    void Hide();

signals:
    void shown();
    void hidden();

private:
    QString m_title;
    MyLabel* m_titleLabel;
    int m_shown = 0;
    int m_hidden = 0;
};
