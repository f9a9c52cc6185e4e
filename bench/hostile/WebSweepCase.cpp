#include "WebSweepCase.h"

WebSweepCase::WebSweepCase(Build build, Reader reader)
    : ReplyCase(std::move(build),
                [this](const QString& reply) {
                    m_read(reply);
                    m_phone.settle();
                })
{
    m_read = reader(m_phone.window());
    for (QWidget* screen : m_phone.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        m_phone.show(screen);
    m_phone.settle();
}
