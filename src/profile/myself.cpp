/*
 * Builds a column of captioned value labels and fills it through two chained service requests.
 * Show asks for the player's record, BindUserInfo applies the reply to the shared sign-in state
 * and copies that state into the labels, and only then requests the statistics that GetGuanZhuBack
 * writes into the last rows. The labels are found by string id, so the ids given in the
 * constructor must match the ones used when filling.
 */
#include "profile/myself.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Level.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/ImageView.h"
#include "platform/Loose.h"
#include "profile/XmlRows.h"

namespace {

const QString StatisticsError = QStringLiteral("读取游戏统计信息出错，请于管理员联系");

// Built anew for each request, so it carries the user key held at that moment.
QString uk() { return QStringLiteral("uk=") + GlobalObject::UserKey(); }

} // namespace

// Each name serves twice: as the id of a value label and as the name of the cell read from the
// statistics reply. A renamed entry has to change in the constructor's rows too, because label()
// gives null for an unknown id and the callers use the result unchecked.
const QStringList& myself::statistics()
{
    static const QStringList names = {QStringLiteral("todayjiangli"), QStringLiteral("todayyouxi"),
                                      QStringLiteral("benyuejushu"), QStringLiteral("benyuetianshu")};
    return names;
}

myself::myself(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("commyself"));
    // Installed on the widget before the first addRow call, since addRow fetches the column back
    // through layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignTop);
    const int value = Size::GetHeight(380);
    addRow(QStringLiteral("会员等级"), QStringLiteral("lbvip"), value)->setColor(0xFF0000);
    addRow(QStringLiteral("积分"), QStringLiteral("lbscore"), value);
    addRow(QStringLiteral("胜率"), QStringLiteral("lbshenglv"), value);
    addRow(QStringLiteral("经验"), QStringLiteral("lbjingyan"), value);
    addRow(QStringLiteral("金币"), QStringLiteral("lbgold"), value);
    addRow(QStringLiteral("魅力"), QStringLiteral("lbcharm"), value);
    addRow(QStringLiteral("表演"), QStringLiteral("lbact"), value);
    addRow(QStringLiteral("挡刀"), QStringLiteral("lbknife"), value);
    addRow(QStringLiteral("领导力"), QStringLiteral("lbleader"), value);
    addRow(QStringLiteral("礼物券"), QStringLiteral("lbgift"), value);
    addRow(QStringLiteral("畅通卡"), QStringLiteral("lbmemory"), value);
    const int stat = Size::GetHeight(280);
    addRow(QStringLiteral("今日游戏奖励："), QStringLiteral("todayjiangli"), stat);
    addRow(QStringLiteral("今日游戏局数："), QStringLiteral("todayyouxi"), stat);
    addRow(QStringLiteral("本月游戏局数："), QStringLiteral("benyuejushu"), stat);
    addRow(QStringLiteral("本月游戏天数："), QStringLiteral("benyuetianshu"), stat);
}

// Appends one row of caption, value label and trailing stretch, and registers the value label
// under its id. The label is returned so that the caller can restyle it, as the membership row
// does to replace the yellow set here with red.
MyLabel* myself::addRow(const QString& caption, const QString& id, int valueWidth)
{
    auto* row = new QHBoxLayout;
    auto* captionLabel = new MyLabel(this);
    captionLabel->setText(caption);
    captionLabel->setColor(0xFFFFFF);
    row->addWidget(captionLabel, 0, Qt::AlignVCenter);
    // This row alone creates m_imglevel. BindUserInfo uses that pointer without a null check, so
    // the row with this id must stay.
    if (id == QLatin1String("lbjingyan")) {
        // The level picture stands before the experience; only its width is set.
        m_imglevel = new ImageView(this);
        m_imglevel->setObjectName(QStringLiteral("imglevel"));
        m_imglevel->setFixedSize(Size::GetHeight(30), Size::GetHeight(30));
        row->addWidget(m_imglevel, 0, Qt::AlignVCenter);
    }
    auto* valueLabel = new MyLabel(this);
    valueLabel->setObjectName(id);
    valueLabel->setColor(0xFFFF00);
    valueLabel->setFixedWidth(valueWidth);
    row->addWidget(valueLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    qobject_cast<QVBoxLayout*>(layout())->addLayout(row);
    m_labels.insert(id, valueLabel);
    return valueLabel;
}

void myself::Show()
{
    // The guarded pointer turns null when the widget is destroyed, so a reply arriving after that
    // is dropped.
    QPointer<myself> self(this);
    Global::GetService(QStringLiteral("ClientUser.GetLoginUserInfo_New"),
                       [self](const QString& reply) { if (self) self->BindUserInfo(reply); }, {uk()});
}

// With empty data the sign-in state, the membership text and the level picture stay as they are,
// while the remaining labels are refilled from the current state and the statistics are still
// requested.
void myself::BindUserInfo(const QString& data)
{
    if (!data.isEmpty()) {
        // Only a user document may be applied: a status word or an error page must not blank
        // the sign-in state, and ends the refresh as broken markup does.
        const std::optional<XmlDocument> document = GlobalObject::userDocument(data);
        if (!document)
            return;
        GlobalObject::UpdateUserInfo(*document);
    }
    // Read after the update above, so the labels and the level come from the record just applied.
    User* user = GlobalObject::LoginUser();
    const QString level = Level::GetLevel(Loose::asInt(user->Runaway()));
    if (!data.isEmpty()) {
        const int membership = Loose::asInt(user->UserLevel());
        if (membership == 1)
            label(QStringLiteral("lbvip"))->setText(QStringLiteral("VIP会员[") + Global::formatDate(user->VIPTime())
                                                    + QStringLiteral("到期]"));
        else if (membership == 2)
            label(QStringLiteral("lbvip"))->setText(QStringLiteral("钻石会员"));
        else
            label(QStringLiteral("lbvip"))->setText(QStringLiteral("普通会员"));
        // One of the application's own pictures; a level without one shows nothing.
        m_imglevel->setSource(QStringLiteral(":/Images/level/") + level + QStringLiteral(".png"));
    }
    label(QStringLiteral("lbscore"))->setText(user->Score());
    label(QStringLiteral("lbshenglv"))->setText(user->twin() + QStringLiteral("/") + user->ZCS());
    // Experience and level share one label: a Runaway of "1200" with level "5" reads "1200(5级)".
    label(QStringLiteral("lbjingyan"))->setText(user->Runaway() + QStringLiteral("(") + level + QStringLiteral("级)"));
    label(QStringLiteral("lbgold"))->setText(user->Gold());
    label(QStringLiteral("lbcharm"))->setText(user->Charm());
    label(QStringLiteral("lbact"))->setText(user->Act());
    label(QStringLiteral("lbknife"))->setText(user->Knife());
    label(QStringLiteral("lbleader"))->setText(user->Leader());
    label(QStringLiteral("lbgift"))->setText(user->Gift());
    label(QStringLiteral("lbmemory"))->setText(user->Memory());

    // Sent last, so a reply rejected as no user document returns earlier and asks for no
    // statistics.
    QPointer<myself> self(this);
    Global::GetService(QStringLiteral("UserGuanZhu.GetTongJi"),
                       [self](const QString& reply) { if (self) self->GetGuanZhuBack(reply); }, {uk()});
}

void myself::GetGuanZhuBack(const QString& data)
{
    // An empty reply counts as nothing played and shows zeros, whereas "error" raises an alert and
    // leaves the four labels untouched.
    if (data.isEmpty()) {
        for (const QString& name : statistics())
            label(name)->setText(QStringLiteral("0"));
        return;
    }
    if (data == QLatin1String("error")) {
        Global::alert(StatisticsError);
        return;
    }
    // A plain word has no children: all four empty. Broken markup leaves them as they are.
    std::optional<XmlRows::Row> root;
    // The angle bracket decides whether the reply is parsed at all, which keeps a plain word apart
    // from markup that fails to parse.
    if (data.contains(QLatin1Char('<'))) {
        root = XmlRows::rootChildren(data);
        if (!root)
            return;
    } else {
        root = XmlRows::Row();
    }
    for (const QString& name : statistics())
        label(name)->setText(XmlRows::cell(*root, name));
}
