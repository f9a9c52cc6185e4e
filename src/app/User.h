#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// A list of user ids owned by a record. Replacing it with another list object counts as a
// change even when the ids are the same; the very same object does not.
using IdList = std::shared_ptr<QStringList>;

// The fields of a user record: kind, name. Text fields start with no value (a null QString),
// which is not the same as an empty text.
#define QUORVEL_USER_TEXT_FIELDS(X)                                                                  \
    X(UserName) X(NickName) X(UserLevel) X(Memory) X(Runaway) X(Leader) X(Knife) X(Act) X(Score)     \
        X(Gold) X(Fame) X(Charm) X(Gift) X(GName) X(ZCS) X(twin) X(LastLiveTime) X(GongHui) X(Wife)  \
            X(VIPTime)
#define QUORVEL_USER_INT_FIELDS(X) X(ID) X(HeiMai) X(YanSi) X(ZDY)
#define QUORVEL_USER_LIST_FIELDS(X) X(HeiMingDan) X(Friends)

// One user as the web service describes it; every setter that changes its field announces the
// change once, with the field's name, the old and the new value.
class User : public QObject {
    Q_OBJECT
public:
    explicit User(QObject* parent = nullptr);

#define QUORVEL_DECLARE_TEXT(name)                                                                   \
    QString name() const { return m_##name; }                                                      \
    void set##name(const QString& value);
    QUORVEL_USER_TEXT_FIELDS(QUORVEL_DECLARE_TEXT)
#undef QUORVEL_DECLARE_TEXT

#define QUORVEL_DECLARE_INT(name)                                                                    \
    int name() const { return m_##name; }                                                          \
    void set##name(int value);
    QUORVEL_USER_INT_FIELDS(QUORVEL_DECLARE_INT)
#undef QUORVEL_DECLARE_INT

#define QUORVEL_DECLARE_LIST(name)                                                                   \
    IdList name() const { return m_##name; }                                                       \
    void set##name(const IdList& value);
    QUORVEL_USER_LIST_FIELDS(QUORVEL_DECLARE_LIST)
#undef QUORVEL_DECLARE_LIST

    bool Sex() const { return m_Sex; }
    void setSex(bool value);

signals:
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);

private:
#define QUORVEL_MEMBER_TEXT(name) QString m_##name;
    QUORVEL_USER_TEXT_FIELDS(QUORVEL_MEMBER_TEXT)
#undef QUORVEL_MEMBER_TEXT
#define QUORVEL_MEMBER_INT(name) int m_##name = 0;
    QUORVEL_USER_INT_FIELDS(QUORVEL_MEMBER_INT)
#undef QUORVEL_MEMBER_INT
#define QUORVEL_MEMBER_LIST(name) IdList m_##name = std::make_shared<QStringList>();
    QUORVEL_USER_LIST_FIELDS(QUORVEL_MEMBER_LIST)
#undef QUORVEL_MEMBER_LIST
    bool m_Sex = false;
};
