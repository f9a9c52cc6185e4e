#pragma once

#include <QHash>
#include <QWidget>

class ImageView;
class MyLabel;

// The profile tab of the personal centre: the signed-in player's record in fifteen rows. Each
// Show asks the web service for the record, refreshes the shared sign-in state with it, fills
// the rows, and then asks for the play statistics of today and this month.
class myself : public QWidget {
    Q_OBJECT
public:
    explicit myself(QWidget* parent = nullptr);

    void Show();
    void BindUserInfo(const QString& data);
    void GetGuanZhuBack(const QString& data);

    // The value labels by id ("lbvip", "lbscore", …, "benyuetianshu").
    MyLabel* label(const QString& id) const { return m_labels.value(id); }
    ImageView* imglevel() const { return m_imglevel; }

    // The four statistics, in row order.
    static const QStringList& statistics();

private:
    MyLabel* addRow(const QString& caption, const QString& id, int valueWidth);

    QHash<QString, MyLabel*> m_labels;
    ImageView* m_imglevel = nullptr;
};
