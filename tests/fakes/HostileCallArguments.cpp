#include "HostileCallArguments.h"

namespace HostileCallArguments {

namespace {

// No handler reads more arguments than this; one more shows that extra ones cost nothing.
constexpr int Arguments = 3;
// What a record of the `Records` shape and a member of the `Members` shape take on the wire at
// most (AMF0; AMF3 refers back to names it has seen), so that a message of 1 MiB stays well
// within the AMF reader's 100,000 values.
constexpr qsizetype RecordBytes = 160;
constexpr qsizetype MemberBytes = 24;

AmfValue text(const QString& s)
{
    return AmfValue::string(s);
}

AmfValue line(int n)
{
    return AmfValue::object({{"user", text(QStringLiteral("路人%1").arg(n % 1000))},
                             {"text", text(QStringLiteral("上车 %1，三缺一").arg(n))},
                             {"type", AmfValue::integer(1)}});
}

AmfValue longText(qsizetype chars)
{
    const QString unit = QStringLiteral("狼人杀 the quick brown fox 月下独行 ");
    return text(unit.repeated(std::max<qsizetype>(1, chars / unit.size())));
}

AmfValue records(qsizetype count, int first)
{
    std::vector<AmfValue> items;
    items.reserve(std::size_t(count));
    for (int n = first; n < first + count; ++n)
        items.push_back(AmfValue::object({{"user", text(QStringLiteral("路人%1").arg(n))},
                                          {"text", text(QStringLiteral("上车 %1，三缺一，老地方见").arg(n))},
                                          {"type", AmfValue::integer(n % 3)},
                                          {"userkey", text(QStringLiteral("K%1").arg(n))},
                                          {"ip", text(QStringLiteral("10.%1.%2").arg(n >> 8).arg(n & 255))}}));
    return AmfValue::array(std::move(items));
}

AmfValue members(qsizetype count, int first)
{
    // The names a line is read by come first, so the record is taken as one.
    std::vector<AmfValue::Property> properties{
        {"user", text(QStringLiteral("路人甲"))}, {"text", text(QStringLiteral("上车"))}, {"type", AmfValue::integer(1)}};
    for (int n = first; n < first + count; ++n)
        properties.push_back({QStringLiteral("m%1").arg(n, 7, 10, QLatin1Char('0')), text(QStringLiteral("值%1").arg(n % 100))});
    return AmfValue::object(std::move(properties));
}

} // namespace

QList<Shape> shapes()
{
    return {Shape::LongStrings, Shape::Records, Shape::Members};
}

QString name(Shape shape)
{
    switch (shape) {
    case Shape::LongStrings:
        return QStringLiteral("args-strings");
    case Shape::Records:
        return QStringLiteral("args-records");
    case Shape::Members:
        break;
    }
    return QStringLiteral("args-members");
}

AmfList shaped(Shape shape, qsizetype bytes)
{
    const qsizetype each = bytes / Arguments;
    AmfList arguments;
    for (int i = 0; i < Arguments; ++i) {
        const int first = int(i * each);
        if (shape == Shape::LongStrings)
            arguments.push_back(longText(each / 2));  // a character of the unit takes 1.5 bytes
        else if (shape == Shape::Records)
            arguments.push_back(records(std::max<qsizetype>(1, each / RecordBytes), first));
        else
            arguments.push_back(members(std::max<qsizetype>(1, each / MemberBytes), first));
    }
    return arguments;
}

AmfList ordinary(const QString& call, int n)
{
    if (call == QLatin1String("onchat"))
        return {AmfValue::object({{"senduserid", AmfValue::integer(7)},
                                  {"receiveuserid", AmfValue::integer(42)},
                                  {"sendnick", text(QStringLiteral("乙%1").arg(n))},
                                  {"text", text(QStringLiteral("在吗 %1").arg(n))}})};
    if (call == QLatin1String("onclose"))
        return {AmfValue::integer(7 + n % 2)};  // the codes that tell and keep the connection
    if (call == QLatin1String("onFengList"))
        return {AmfValue::array({AmfValue::object({{"type", AmfValue::integer(1)},
                                                   {"userkey", text(QStringLiteral("K%1").arg(n))},
                                                   {"ip", text(QStringLiteral("10.0.%1.%2").arg(n >> 8 & 255).arg(n & 255))}})})};
    if (call == QLatin1String("OnYaoQing"))
        return {text(QStringLiteral("玩家%1").arg(n)),
                AmfValue::xml(QStringLiteral("<ds><ID>77</ID><RoomName>假房间</RoomName><Password></Password></ds>"))};
    if (call == QLatin1String("OnShangXian"))
        return {AmfValue::integer(n), text(QStringLiteral("玩家%1").arg(n))};
    if (call == QLatin1String("HadIn") || call == QLatin1String("ShangXian"))
        return {};
    if (call.startsWith(QLatin1String("GH")) && call != QLatin1String("GHPost"))
        return {text(QStringLiteral("会员%1").arg(n))};
    return {line(n)};
}

} // namespace HostileCallArguments
