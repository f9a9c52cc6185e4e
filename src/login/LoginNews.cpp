/*
 * Fetches a short news list and rotates it through a label owned elsewhere. request leads to
 * gettopnote, which stores the items, shows one and starts the timer; each tick advances
 * m_shownews. The label and the tap both go by that index, and each checks it against the list
 * first.
 */
#include "login/LoginNews.h"

#include <QPointer>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "platform/Browser.h"
#include "platform/Timer.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

LoginNews::LoginNews(MyLabel* newslabel, QObject* parent)
    : QObject(parent)
    , m_newslabel(newslabel)
    , m_newstimer(new Timer(3000, 50, this))
{
    connect(m_newstimer, &Timer::timer, this, &LoginNews::OnNewsTimer);
}

void LoginNews::request()
{
    // The reply may come after this object is destroyed; the guarded pointer is then null and the
    // reply is dropped.
    QPointer<LoginNews> self(this);
    Global::GetService(QStringLiteral("Information.GetTopCount"),
                       [self](const QString& reply) { if (self) self->gettopnote(reply); },
                       {QStringLiteral("typeid=0"), QStringLiteral("count=") + QString::number(MaxItems)});
}

void LoginNews::gettopnote(const QString& reply)
{
    // Even an empty or unreadable reply leaves a list, without items, so old news is dropped and
    // the optional counts as answered.
    m_newslist = QList<Item>();
    if (reply.isEmpty())
        return;
    // Three items are asked for and shown: the reply is read no further than that.
    XmlDocument::Limits limits;
    limits.maxRows = MaxItems;
    limits.rowName = QStringLiteral("msg");
    limits.cutRows = true;
    const std::optional<XmlDocument> doc = XmlDocument::parse(reply, limits);
    if (!doc)
        return;
    for (const XmlElement& row : doc->elementsByTagName(QStringLiteral("msg"))) {
        m_newslist->append({row.firstChildElement(QStringLiteral("id")).text().trimmed(),
                            row.firstChildElement(QStringLiteral("title")).text().trimmed(),
                            row.firstChildElement(QStringLiteral("adtime")).text().trimmed()});
    }
    // The index carries over from the previous list and may lie beyond the new one; the same test
    // catches an empty list.
    if (m_shownews >= m_newslist->size())
        return;
    showItem();
    m_newstimer->start();
}

void LoginNews::OnNewsTimer()
{
    // The index runs 0, 1, 2, 0 whatever the list's length. With two items, the step to 2 leaves
    // the label alone, so the second stays for 6 s.
    if (++m_shownews > 2)
        m_shownews = 0;
    showItem();
}

void LoginNews::ShowNews()
{
    if (!m_newslist || m_shownews >= m_newslist->size())
        return;
    Browser::open(QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/mobile/news.aspx?id=")
                  + Global::ReplyValue(m_newslist->at(m_shownews).id));
}

void LoginNews::showItem()
{
    if (!m_newslist || m_shownews >= m_newslist->size())
        return;
    const Item& item = m_newslist->at(m_shownews);
    m_newslabel->setText(item.title + QStringLiteral("     ") + item.time);
}
