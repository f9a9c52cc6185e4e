/*
 * Judges the registration form's input without changing it and returns the message for the first
 * failure. It keeps no state: the caller passes in the word list, which formWords can cut from the
 * shared one.
 */
#include "login/RegChecks.h"

#include <algorithm>

namespace {

// A fixed set, narrower than QChar::isSpace: a vertical tab, for example, is not blank here.
bool isBlank(QChar ch)
{
    switch (ch.unicode()) {
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
    case u'\f':
    case 0x00A0:
    case 0x2028:
    case 0x2029:
    case 0x3000:
        return true;
    default:
        return false;
    }
}

} // namespace

QString RegChecks::trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    // Stopping at begin makes a text of blanks come out empty. For "  ab " begin is 2 and end is
    // 4, which leaves "ab".
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString RegChecks::refusal(const RegInput& input, const QStringList& forbidden)
{
    if (trim(input.account).isEmpty())
        return QStringLiteral("请输入账号");
    for (const QString& word : forbidden) {
        // A word counts anywhere in the account, in exact case. Empty words are skipped because
        // every text contains the empty one.
        if (!word.isEmpty() && input.account.contains(word, Qt::CaseSensitive))
            return QStringLiteral("您的账号包含过滤词，无法注册！");
    }
    if (trim(input.nickName).isEmpty())
        return QStringLiteral("请输入昵称");
    for (const QChar ch : {u'<', u'>', u'{', u'}'}) {
        if (input.nickName.contains(ch))
            return QStringLiteral("昵称里不能包含<>{}等特殊字符");
    }
    // Not trimmed: a password of blanks is a password.
    if (input.password.isEmpty())
        return QStringLiteral("请输入密码");
    if (input.password != input.password1)
        return QStringLiteral("密码不一致");
    // All three, so that a lost password can be recovered by whichever the user still has.
    if (input.qq.isEmpty() || input.email.isEmpty() || input.tel.isEmpty())
        return QStringLiteral("请输入您的联系信息，方便以后找回密码！");
    return {};
}

QStringList RegChecks::formWords(const QString& sharedList)
{
    QStringList words = sharedList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Empty entries are gone before the count: "a,b,,c,d,e,f" has six words and keeps a and b. A
    // list of fewer than four gives 0, not a negative size.
    words.resize(std::max<qsizetype>(0, words.size() - 4));
    return words;
}
