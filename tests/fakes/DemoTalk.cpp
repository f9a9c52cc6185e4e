/*
 * Adds a guide account and starts a talk service that finds members by comparing a key with the
 * one each place in the account list would sign in with.
 */
#include "DemoTalk.h"

#include "DemoRegistration.h"
#include "DemoSignIn.h"
#include "FakeTalkService.h"

namespace DemoTalk {

void install(FakeRtmpServer& rtmp, DemoAccounts& accounts)
{
    DemoAccounts::Account guide{QStringLiteral("guide"), QStringLiteral("指导员小白"), QStringLiteral("guide123"), false};
    guide.zdy = 1;
    accounts.add(guide);
    auto* talk = new FakeTalkService(&rtmp);
    // The list is read on each lookup, so later accounts are found too; it must outlive the
    // service.
    talk->setDirectory([&accounts](const QString& key) -> std::optional<FakeTalkService::Member> {
        // Users sign in under the key of their place in the list (see DemoSignIn).
        for (int i = 0; i < accounts.accounts().size(); ++i)
            if (DemoSignIn::userKey(10001 + i) == key)
                return FakeTalkService::Member{accounts.accounts().at(i).nickName, accounts.accounts().at(i).zdy,
                                               QString()};
        return std::nullopt;
    });
}

} // namespace DemoTalk
