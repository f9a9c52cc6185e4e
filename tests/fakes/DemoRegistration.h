#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class FakeWebService;

// The accounts the local backend knows: the demo account, then every account registered while
// it runs (kept in memory only), so that a newly registered account can sign in.
class DemoAccounts : public QObject {
    Q_OBJECT
public:
    struct Account {
        QString account;
        QString nickName;
        QString password;
        bool male = true;
        int zdy = 0;  // 1: a guide of the guide channel
    };

    explicit DemoAccounts(QObject* parent = nullptr);

    // Adds a new account; false (and nothing added) when the account name or the nickname is
    // already taken.
    bool add(const Account& account);
    // Account names are compared without regard to case, as the service does; nicknames exactly.
    bool hasAccount(const QString& account) const;
    bool hasNickName(const QString& nickName) const;
    std::optional<Account> find(const QString& account) const;
    // True for a known account with exactly this password.
    bool check(const QString& account, const QString& password) const;
    const QList<Account>& accounts() const { return m_accounts; }
    // Replaces the account at `index` (a profile edit); false for an index out of range.
    bool update(int index, const Account& account);

    // A query value as the service reads it: "%uXXXX" and "%XX" escapes decoded, "+" a space.
    static QString decode(const QByteArray& raw);

private:
    QList<Account> m_accounts;
};

namespace DemoRegistration {
// Teaches `web` the method "User.Reg" and the page "/2015/checkreg.aspx", both answering from
// `accounts`: "User.Reg" replies "1" (added), "2" (account taken), "3" (nickname taken) or a
// sentence for input the service refuses; the page replies "0" for a taken name, else "1".
void install(FakeWebService& web, DemoAccounts& accounts);
} // namespace DemoRegistration
