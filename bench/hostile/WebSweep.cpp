/*
 * Pairs every method in a table with three ways of filling its reply, and turns each pair into a
 * benchmark family. The table gives the element names the reply needs and a factory for what reads
 * it. `sweeps` binds a method and a shape into a builder that waits for a size, and `addFamilies`
 * registers each builder with its reader. Nothing is built or read while the list is made: the
 * screens come into being when a case calls its reader with a window.
 */
#include "WebSweep.h"

#include <type_traits>

#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/RoomColumns.h"
#include "login/LoginNews.h"
#include "platform/Loose.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "profile/friend_.h"
#include "profile/myself.h"
#include "profile/userxingxiang.h"
#include "room/RoomRowReader.h"
#include "seats/UserActionPanel_ShuPing.h"
#include "shop/buyvip.h"
#include "shop/choujiang.h"
#include "shop/daoju.h"
#include "shop/gift.h"
#include "shop/pay.h"
#include "shop/supergift.h"

namespace WebSweep {

namespace {

using Read = ReplyCase::Read;
using Reader = WebSweepCase::Reader;

// A method and what reads its reply. `row` and `column` name the rows the reply carries and the
// cell the screen shows; a method whose reply is a word or a number has neither, and its
// replies are that text, not XML.
struct Method {
    // Goes into the family's name as it stands, dots included.
    const char* name;
    // Null here means a reply of plain text. The shapes test only `row`, so `row` and `column`
    // must be both set or both null.
    const char* row;
    const char* column;
    // Called with the case's window to make the `Read`; the table itself holds no screens.
    Reader reader;
};

// The reader the reply handler calls, as it calls it (a word is compared, as the handlers of the
// orders' replies do).
Reader reader(Read read)
{
    // The window is ignored, since these replies are read without a screen.
    return [read](QWidget*) { return read; };
}

// The handler of the screen that shows the reply, on a screen of its own: the class that declares
// the handler, or `Screen` where a screen inherits it.
template <class Screen = void, class Owner>
Reader screen(void (Owner::*back)(const QString&))
{
    using Made = std::conditional_t<std::is_void_v<Screen>, Owner, Screen>;
    // `Owner` is deduced from the member pointer. For an inherited handler the pointer has the
    // base class's type even when written through the derived class, which is why `gift` and
    // `supergift` are named explicitly in the table. The screen is made once for each call of the
    // reader, then takes every reply. The `Read` holds a bare pointer to it, so it can be used
    // only while the screen lives.
    return [back](QWidget* window) {
        Made* shown = new Made(window);
        return Read([shown, back](const QString& reply) { (shown->*back)(reply); });
    };
}

const QList<Method>& methods()
{
    // An entry holds pointers to string literals, which last for the whole program, so copies of
    // it stay valid wherever a builder keeps them. In the entries that compare a word, the cast to
    // void discards the result: nothing acts on it.
    static const QList<Method> all{
        {"ClientUser.Login_New", "ds", "NickName", reader([](const QString& r) {
             // The fields are updated only when `userDocument` yields a document; a reply it turns
             // down ends there.
             if (const auto document = GlobalObject::userDocument(r))
                 GlobalObject::UpdateUserInfo(*document);
         })},
        {"ClientUser.GetLoginUserInfo_New", "ds", "NickName", reader(&GlobalObject::GetLoginUserInfoBack)},
        {"ClientRoom.GetRoomsByVersion2016", "ds", "RoomName", reader([](const QString& r) {
             // `ok` is only there to satisfy the call; neither it nor the rows are used
             // afterwards.
             bool ok = false;
             RoomRowReader::lobbyRows(r, &ok);
         })},
        {"ClientRoom.GetRoomInfo", "ds", "RoomName", reader([](const QString& r) { RoomColumns::firstRow(r); })},
        {"ClientRoom.InMyRoom", "ds", "RoomName", reader([](const QString& r) {
             // The whole reply is parsed, but only its first `ds` element is handed to the row
             // reader, so in the "rows" shape the further rows cost parsing alone.
             if (const auto document = XmlDocument::parse(r))
                 RoomRowReader::read(document->firstElementByTagName(QStringLiteral("ds")));
         })},
        {"ClientRoom.AutoJoin", "ds", "RoomName", reader([](const QString& r) { RoomRowReader::firstRow(r); })},
        {"ClientUser.CheckInRoom", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("0")); })},
        {"ClientUserGrade.GetChangTong", nullptr, nullptr, reader([](const QString& r) { Loose::asInt(r); })},
        {"ClientFriend.GetFriends", "friendtable", "nickname", screen(&friend_::GetFriendsBack)},
        {"ClientFriend.GetApplys", "ds", "SendNickName", screen(&friend_::GetFriendApplyBack)},
        {"ClientFriend.GetHeiMingDan", "friendtable", "nickname", screen(&friend_::GetHeiMingDanBack)},
        {"ClientUser.ApplyFriend", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("isfriend")); })},
        {"ClientUser.AddToHeiMingDan", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("ok")); })},
        {"ClientUser.GetHeiMingDan", nullptr, nullptr, reader(&UserActionPanel_ShuPing::GetHeiMingDanBack)},
        {"ClientUser.UpdateUserBase", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("ok")); })},
        {"User.Reg", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("1")); })},
        {"ClientUserXingXiang.Buy", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("ok")); })},
        {"UserGuanZhu.GetTongJi", "ds", "todayjiangli", screen(&myself::GetGuanZhuBack)},
        {"ClientUserXingXiang.Get", "ds", "suolue", screen(&userxingxiang::OnGetBack)},
        {"Information.GetTopCount", "msg", "title", [](QWidget* window) {
             // Written out because `LoginNews` needs a label as well as the window, while `screen`
             // makes its object from the window alone.
             auto* news = new LoginNews(new MyLabel(window), window);
             return Read([news](const QString& r) { news->gettopnote(r); });
         }},
        {"DaoJu.GetDaoJu", "ds", "DJName", screen(&daoju::GetDaoJuBack)},
        {"Pay.GetVIP", "ds", "OptionName", screen(&buyvip::OnGetVIPBack)},
        {"Pay.GetPoint", "ds", "OptionName", screen(&pay::OnGetPointBack)},
        {"Gift.GetGifts", "ds", "GiftName", screen<gift>(&gift::GetGiftsBack)},
        {"Gift.GetSuperGifts", "ds", "GiftName", screen<supergift>(&supergift::GetGiftsBack)},
        {"ClientDaoJu.BuyDaoJuByCount", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("ok")); })},
        {"ClientPay.BuyVIP", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("1")); })},
        {"ClientChouJiang.Start2016", nullptr, nullptr, reader([](const QString& r) { choujiang::resultText(r); })},
        {"RegAvailability", nullptr, nullptr, reader([](const QString& r) { static_cast<void>(r == QLatin1String("0")); })},
    };
    return all;
}

// Elements nested this deep in a cell, over and over: with the document, its row and its cell,
// one short of the readers' depth of 32.
constexpr int Nesting = 28;

QString rows(const Method& method, qsizetype bytes)
{
    // Two bytes a repeat, so 10 bytes give "1,1,1,1,1,". At least one repeat is kept, so that a
    // tiny size still gives a reply.
    if (!method.row)
        return QStringLiteral("1,").repeated(std::max<qsizetype>(1, bytes / 2));
    const QString row = QStringLiteral("<%1><id>7</id><%2>月下独行</%2></%1>").arg(QLatin1String(method.row), QLatin1String(method.column));
    // The row is measured in UTF-8, the form in which the reply is sent: the four Chinese
    // characters take 12 bytes there. A `ds` row with `NickName` is 52 bytes, though only 44
    // characters, so 1000 bytes give 19 rows; dividing by characters would give 22 and overshoot.
    // The enclosing element comes on top.
    return QStringLiteral("<NewDataSet>") + row.repeated(std::max<qsizetype>(1, bytes / row.toUtf8().size()))
           + QStringLiteral("</NewDataSet>");
}

QString text(const Method& method, qsizetype bytes)
{
    // Ten ASCII digits are ten bytes, so characters and bytes agree here. The division rounds
    // down: 25 bytes give 20 digits, and anything under 20 gives ten.
    const QString value = QStringLiteral("9876543210").repeated(std::max<qsizetype>(1, bytes / 10));
    if (!method.row)
        return value;
    return QStringLiteral("<NewDataSet><%1><%2>%3</%2></%1></NewDataSet>")
        .arg(QLatin1String(method.row), QLatin1String(method.column), value);
}

QString deep(const Method& method, qsizetype bytes)
{
    // A block opens 28 elements and closes them all, 28 * 3 + 28 * 4 = 196 bytes. The next block
    // therefore starts at the same level, and a larger size adds blocks without adding depth: 1000
    // bytes give 5 blocks, 980 bytes.
    const QString block = QStringLiteral("<d>").repeated(Nesting) + QStringLiteral("</d>").repeated(Nesting);
    const QString blocks = block.repeated(std::max<qsizetype>(1, bytes / block.size()));
    // Without a row the blocks stand side by side with no element around them, as the body of a
    // method whose reply is plain text.
    if (!method.row)
        return blocks;
    return QStringLiteral("<NewDataSet><%1><%2>%3</%2></%1></NewDataSet>")
        .arg(QLatin1String(method.row), QLatin1String(method.column), blocks);
}

} // namespace

QList<Sweep> sweeps()
{
    const QList<std::pair<const char*, QString (*)(const Method&, qsizetype)>> shapes{
        {"rows", rows}, {"text", text}, {"deep", deep}};
    QList<Sweep> all;
    for (const Method& method : methods())
        for (const auto& [shape, make] : shapes) {
            // The method and the shape's function are captured by copy, so the builder still works
            // after the loop and the local `shapes` list are gone.
            const ReplyCase::Build build = [method, make](qsizetype bytes) { return make(method, bytes); };
            // `Pay.GetVIP` with the shape "deep" becomes `sweep.web.Pay.GetVIP.deep`. A method's
            // three families stand together, in the order rows, text, deep.
            all.push_back({QStringLiteral("sweep.web.%1.%2").arg(QLatin1String(method.name), QLatin1String(shape)), build,
                           method.reader});
        }
    return all;
}

void addFamilies(std::vector<Family>& all)
{
    // Nothing listens on the discard port: a picture a reply names fails at once, off the network.
    GlobalObject::setWebHost(QStringLiteral("127.0.0.1:9"));
    // The temporary list ends with the loop; `family` is given the name, builder and reader of
    // each entry to make the case from.
    for (const Sweep& sweep : sweeps())
        all.push_back(family<WebSweepCase>(sweep.family, sweep.build, sweep.reader));
}

} // namespace WebSweep
