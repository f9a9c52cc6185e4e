#pragma once

#include <QRegularExpression>
#include <QValidator>

// An input's character filter: characters that do not match `allowed` (a pattern for one
// character) are dropped as they are typed or pasted, the rest are kept. Unlike a plain
// validator it never refuses a whole paste for one stray character.
class RestrictValidator : public QValidator {
    Q_OBJECT
public:
    RestrictValidator(const QRegularExpression& allowed, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    QString filtered(const QString& input, int* pos) const;

    QRegularExpression m_allowed;
};
