#pragma once

#include <QList>
#include <QWidget>

class MyLabel;
class QCheckBox;

// The settings page of the system panel: six check boxes, each with a red explanation line
// under it. Opening the page sets every box from the settings store (writing nothing); a tap
// writes the box's new state under its key at once. The store is the page's only memory; the
// parts that act on a key read it through UserSettings.
class SystemSet : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        const char* box;
        const char* key;
        const char* caption;
        const char* explanation;
        bool whenAbsent;
    };
    static const QList<Entry>& entries();

    explicit SystemSet(QWidget* parent = nullptr);

    void Show();

    QCheckBox* cbYinShen() const { return m_boxes.at(0); }
    QCheckBox* cbXiTongJingYin() const { return m_boxes.at(1); }
    QCheckBox* cbYuYinJingYin() const { return m_boxes.at(2); }
    QCheckBox* cbJuJueYaoQing() const { return m_boxes.at(3); }
    QCheckBox* cbJinLaBa() const { return m_boxes.at(4); }
    QCheckBox* cbJinShangXian() const { return m_boxes.at(5); }
    QList<QCheckBox*> boxes() const { return m_boxes; }
    QList<MyLabel*> explanations() const { return m_lines; }

private:
    void write(int index);

    QList<QCheckBox*> m_boxes;
    QList<MyLabel*> m_lines;
};
