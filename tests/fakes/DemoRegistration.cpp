/*
 * Keeps the accounts in a list in memory and answers registration and name checks from it. Other
 * code derives user ids from an account's position, so entries are appended or replaced in place
 * and never removed. Request values pass through decode() before they are compared or stored, so
 * that names match in their readable form.
 */
#include "DemoRegistration.h"

#include "DemoData.h"
#include "FakeWebService.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of `count` hex digits at `at`, or -1.
int hexRun(const QByteArray& raw, qsizetype at, int count)
{
    // Tested before any character is read, because at() must not be given an index past the end; a
    // cut-off escape at the end of the input thus counts as no escape.
    if (at + count > raw.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(raw.at(at + i));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

DemoAccounts::DemoAccounts(QObject* parent)
    : QObject(parent)
{
    // The demo account has to stay first, as index 0 stands for it elsewhere.
    m_accounts << Account{QString::fromLatin1(DemoData::account), QStringLiteral("月下独行"),
                          QString::fromLatin1(DemoData::password), true};
}

bool DemoAccounts::add(const Account& account)
{
    if (account.account.isEmpty() || hasAccount(account.account) || hasNickName(account.nickName))
        return false;
    m_accounts << account;
    return true;
}

bool DemoAccounts::update(int index, const Account& account)
{
    // Checks the index alone. Whether the new nickname is free is for the caller to test
    // beforehand.
    if (index < 0 || index >= m_accounts.size())
        return false;
    m_accounts[index] = account;
    return true;
}

bool DemoAccounts::hasAccount(const QString& account) const
{
    return find(account).has_value();
}

bool DemoAccounts::hasNickName(const QString& nickName) const
{
    for (const Account& a : m_accounts) {
        if (a.nickName == nickName)
            return true;
    }
    return false;
}

std::optional<DemoAccounts::Account> DemoAccounts::find(const QString& account) const
{
    for (const Account& a : m_accounts) {
        // Returns a copy, so changes to it reach the list through update().
        if (a.account.compare(account, Qt::CaseInsensitive) == 0)
            return a;
    }
    return std::nullopt;
}

bool DemoAccounts::check(const QString& account, const QString& password) const
{
    const auto found = find(account);
    // The account name ignores case through find(), the password does not.
    return found && found->password == password;
}

QString DemoAccounts::decode(const QByteArray& raw)
{
    // Each pass handles one character or one whole escape: "%u6708+a" becomes 月, a space and "a".
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '+') {
            out += QLatin1Char(' ');
        } else if (c == '%' && i + 1 < raw.size() && (raw.at(i + 1) == 'u' || raw.at(i + 1) == 'U')
                   && hexRun(raw, i + 2, 4) >= 0) {
            out += QChar(char16_t(hexRun(raw, i + 2, 4)));
            // Together with the loop's own step this passes the six characters of "%uXXXX".
            i += 5;
        } else if (c == '%' && hexRun(raw, i + 1, 2) >= 0) {
            // Two digits make one character of that value, not a byte of a UTF-8 sequence: "%41"
            // is A and "%E9" is é.
            out += QChar(char16_t(hexRun(raw, i + 1, 2)));
            i += 2;
        } else {
            // A percent sign without valid digits lands here and is kept, so "%zz" comes out
            // unchanged.
            out += QLatin1Char(c);
        }
    }
    return out;
}

void DemoRegistration::install(FakeWebService& web, DemoAccounts& accounts)
{
    // The closure refers to the accounts rather than copying them, so they must outlive its use by
    // the web service.
    web.setAnswer(QStringLiteral("User.Reg"), [&accounts](const FakeRequest& request) -> QByteArray {
        DemoAccounts::Account account;
        account.account = DemoAccounts::decode(request.query("un"));
        account.nickName = DemoAccounts::decode(request.query("nn"));
        account.password = DemoAccounts::decode(request.query("pwd"));
        // Anything but "false" counts as male, a missing value included.
        account.male = request.query("sex") != "false";
        if (account.account.isEmpty() || account.nickName.isEmpty() || account.password.isEmpty())
            return QStringLiteral("注册信息不完整").toUtf8();
        // The account name is tested first, so "2" is the answer when both names are taken.
        if (accounts.hasAccount(account.account))
            return "2";
        if (accounts.hasNickName(account.nickName))
            return "3";
        return accounts.add(account) ? "1" : "2";
    });
    web.setPage("/2015/checkreg.aspx", [&accounts](const FakeRequest& request) -> QByteArray {
        const QString name = DemoAccounts::decode(request.query("n"));
        const QByteArray kind = request.query("t");
        // An unknown kind counts as free and is answered with "1".
        const bool taken = kind == "account" ? accounts.hasAccount(name)
                           : kind == "nick"  ? accounts.hasNickName(name)
                                             : false;
        return taken ? "0" : "1";
    });
}
