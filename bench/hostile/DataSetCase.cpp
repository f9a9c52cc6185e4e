/*
 * Feeds repeated-row replies to a screen and lets the window settle after each.
 */
#include "DataSetCase.h"

DataSetCase::DataSetCase(Build build, Bind bind)
    : ReplyCase(std::move(build),
                [this](const QString& reply) {
                    m_bind(reply);
                    m_phone.settle();
                })
    , m_bind(std::move(bind))
{
}

QString DataSetCase::rows(const QString& row, qsizetype bytes)
{
    // Division rounds down, with one row at least: 2,000 bytes of a 14-character row give 142.
    return QStringLiteral("<NewDataSet>") + row.repeated(std::max<qsizetype>(1, bytes / row.size()))
           + QStringLiteral("</NewDataSet>");
}

void DataSetCase::reset()
{
    m_bind(QStringLiteral("<NewDataSet/>"));
    m_phone.settle();
}
