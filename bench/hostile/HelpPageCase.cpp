#include "HelpPageCase.h"

#include <QApplication>
#include <QTextDocument>

#include "AppTestKit.h"
#include "lobby/xinshouzhinan.h"

HelpPageCase::HelpPageCase()
{
    AppTestKit::usePhoneLook();
    m_window.resize(640, 960);
    m_guide = new xinshouzhinan(&m_window);
    m_guide->setGeometry(0, 0, 640, 960);
    m_window.show();
    settle();
}

qsizetype HelpPageCase::build(qsizetype bytes)
{
    m_page = QStringLiteral("<html><body><p>") + QString(bytes, QLatin1Char('a')) + QStringLiteral("</p></body></html>");
    return m_page.toUtf8().size();
}

void HelpPageCase::feed()
{
    m_guide->LoadHtmlComplete(m_page);
    settle();
}

void HelpPageCase::reset()
{
    m_guide->LoadHtmlComplete(QStringLiteral("<p>新手指南</p>"));
    settle();
}

bool HelpPageCase::bare()
{
    QTextDocument document;
    document.setHtml(m_page);
    return true;
}

void HelpPageCase::settle()
{
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    m_window.repaint();
}
