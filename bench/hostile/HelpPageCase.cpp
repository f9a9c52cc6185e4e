/*
 * Loads one long paragraph into the guide widget: `build` keeps the page in `m_page`, which `feed`
 * shows and `bare` parses alone, so `build` comes before either.
 */
#include "HelpPageCase.h"

#include <QApplication>
#include <QTextDocument>

#include "lobby/xinshouzhinan.h"

HelpPageCase::HelpPageCase()
{
    m_guide = new xinshouzhinan(m_phone.window());
    m_phone.show(m_guide);
}

QString HelpPageCase::page(qsizetype bytes)
{
    return QStringLiteral("<html><body><p>") + QString(bytes, QLatin1Char('a')) + QStringLiteral("</p></body></html>");
}

qsizetype HelpPageCase::build(qsizetype bytes)
{
    m_page = page(bytes);
    // The letters are ASCII, so the size is `bytes` plus 33 for the tags.
    return m_page.toUtf8().size();
}

void HelpPageCase::feed()
{
    m_guide->LoadHtmlComplete(m_page);
    m_phone.settle();
}

void HelpPageCase::reset()
{
    m_guide->LoadHtmlComplete(QStringLiteral("<p>新手指南</p>"));
    m_phone.settle();
}

bool HelpPageCase::bare()
{
    QTextDocument document;
    document.setHtml(m_page);
    return true;
}
