/*
 * Rewrites the text in place, testing it one UTF-16 unit at a time, and then reports it
 * acceptable, even when nothing is left.
 */
#include "login/RestrictValidator.h"

RestrictValidator::RestrictValidator(const QRegularExpression& allowed, QObject* parent)
    : QValidator(parent)
    , m_allowed(QRegularExpression::anchoredPattern(allowed.pattern()), allowed.patternOptions())
{
}

QValidator::State RestrictValidator::validate(QString& input, int& pos) const
{
    input = filtered(input, &pos);
    return Acceptable;
}

void RestrictValidator::fixup(QString& input) const
{
    input = filtered(input, nullptr);
}

QString RestrictValidator::filtered(const QString& input, int* pos) const
{
    QString kept;
    kept.reserve(input.size());
    // For "a-b" with the cursor at 2, dropping the "-" at index 1 moves the cursor to 1.
    int cursor = pos ? *pos : 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (m_allowed.match(QString(input.at(i))).hasMatch())
            kept += input.at(i);
        else if (pos && i < *pos)
            --cursor;
    }
    if (pos)
        *pos = cursor;
    return kept;
}
