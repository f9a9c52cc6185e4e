#pragma once

#include <QString>
#include <QStringList>

// What the registration form holds when its register button is tapped.
struct RegInput {
    QString account;
    QString nickName;
    QString password;
    QString password1;
    QString qq;
    QString email;
    QString tel;
};

// The registration form's checks of its inputs before anything is sent, and the helpers they use.
class RegChecks {
public:
    // The text without white space at either end: space, tab, CR, LF, form feed, no-break space,
    // line and paragraph separators and the ideographic space (U+3000), as the service trims.
    static QString trim(const QString& text);
    // The message of the first check the input fails, in the fixed order of the checks; empty
    // when every check passes. `forbidden` is the form's own forbidden-word list.
    static QString refusal(const RegInput& input, const QStringList& forbidden);
    // The form's forbidden words: the shared list ("," separated) without its last four
    // entries, which are not refused in account names.
    static QStringList formWords(const QString& sharedList);
};
