#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class MyLabel;
class Timer;

// The news ticker under the sign-in panel: up to three items from the web service, one at a
// time, changing every 3 s; a tap opens the item on show.
class LoginNews : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString id;
        QString title;
        QString time;
    };

    static constexpr int MaxItems = 3;

    LoginNews(MyLabel* newslabel, QObject* parent);

    // Asks the web service for the news (the sign-in screen does it at each Show).
    void request();
    void gettopnote(const QString& reply);
    void OnNewsTimer();
    void ShowNews();

    // None until the first reply.
    const std::optional<QList<Item>>& newslist() const { return m_newslist; }
    int shownews() const { return m_shownews; }
    Timer* newstimer() const { return m_newstimer; }

private:
    void showItem();

    MyLabel* m_newslabel;
    std::optional<QList<Item>> m_newslist;
    int m_shownews = 0;
    // One timer for the screen's life: 50 ticks in all, never reset.
    Timer* m_newstimer;
};
