/*
 * Lays out the profile form and carries a save through check, confirmation and request. UpdateInfo
 * validates the fields and stops at the first problem with an alert; a form that passes opens a
 * yes/no question, onConfirm sends the request on yes, and UpdateInfoBack turns the reply word
 * into a message. The form is filled from the shared user object by bindUser, at construction and
 * again on its change signal. After a successful save the shared record is requested again, so a
 * new nickname or sex comes back to the form by that same path.
 */
#include "profile/updateuserinfo.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "app/Alert.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "skins/SkinButton.h"
#include "skins/SkinRadioButton.h"

namespace {

MyLabel* caption(QWidget* parent, const QString& text, quint32 color)
{
    auto* label = new MyLabel(parent);
    label->setText(text);
    label->setColor(color);
    // A fixed policy keeps the caption at its own size hint when the row or column has room to
    // spare.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

const QString FieldStyle = QStringLiteral(
    "QLineEdit { color: #000000; background: #FFFFFF; border: 1px solid #666666; padding: 0 4px; }");

} // namespace

updateuserinfo::updateuserinfo(QWidget* parent)
    : QWidget(parent)
    , m_cbNan(new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("男"), this))
    , m_cbNv(new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("女"), this))
    , m_sexgroup(new QButtonGroup(this))
    , m_save(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("保存修改"), this))
{
    setObjectName(QStringLiteral("comupdate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* sexRow = new QHBoxLayout;
    sexRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sexRow->addWidget(caption(this, QStringLiteral("性别："), 0xCCCCCC), 0, Qt::AlignVCenter);
    m_cbNan->setObjectName(QStringLiteral("cbNan"));
    m_cbNv->setObjectName(QStringLiteral("cbNv"));
    for (SkinRadioButton* b : {m_cbNan, m_cbNv}) {
        // The scaled height is only a lower limit: a button whose size hint is taller keeps the
        // taller value, so its content is not cut.
        b->setFixedHeight(std::max(Size::GetHeight(24), b->sizeHint().height()));
        // A QButtonGroup is exclusive by default, which makes the two sexes alternatives to each
        // other.
        m_sexgroup->addButton(b);
        sexRow->addWidget(b, 0, Qt::AlignVCenter);
    }
    sexRow->addStretch(1);
    column->addLayout(sexRow);

    m_txtNickName = addField(column, QStringLiteral("游戏昵称："), QStringLiteral("txtNickName"), 16, false);
    column->addWidget(caption(this, QStringLiteral("*昵称不能包含：<>") + QStringLiteral("等特殊字符"), 0xFF0000));
    column->addWidget(caption(this, QStringLiteral("* 修改昵称，需要花费10金币，请慎重"), 0xFF0000));
    column->addWidget(caption(this, QStringLiteral("修改密码"), 0xFFFF00));

    QHBoxLayout* oldRow = nullptr;
    m_txtOldPWD = addField(column, QStringLiteral("原始密码："), QStringLiteral("txtOldPWD"), 200, true, &oldRow);
    // At this point the row holds the caption at 0, the field at 1 and the stretch at 2. Inserting
    // at 2 puts the hint right behind the field and before the stretch; appending it would push it
    // to the far right.
    oldRow->insertWidget(2, caption(this, QStringLiteral("不修改请留空"), 0xFF0000), 0, Qt::AlignVCenter);
    m_txtNewPWD = addField(column, QStringLiteral("修改密码："), QStringLiteral("txtNewPWD"), 16, true);
    m_txtNewPWD1 = addField(column, QStringLiteral("确认修改："), QStringLiteral("txtNewPWD1"), 16, true);

    m_save->setObjectName(QStringLiteral("btnsave"));
    m_save->setFixedSize(Size::GetHeight(100), Size::GetHeight(59));
    column->addWidget(m_save);
    connect(m_save, &SkinButton::clicked, this, &updateuserinfo::UpdateInfo);

    // One way: the record's nickname and sex overwrite the form whenever they change.
    bindUser();
    // Having this widget as context ends the connection when the widget is destroyed, although the
    // shared user object may live on. A change of either property rewrites both the nickname and
    // the sex.
    connect(GlobalObject::LoginUser(), &User::propertyChange, this, [this](const QString& name) {
        if (name == QLatin1String("NickName") || name == QLatin1String("Sex"))
            bindUser();
    });
}

// Adds the caption, a field of fixed size and a stretch as one row. The row itself is handed out
// through rowOut only when the caller passes a pointer, which lets it insert further widgets.
QLineEdit* updateuserinfo::addField(QBoxLayout* column, const QString& label, const QString& id, int maxLength,
                                    bool password, QHBoxLayout** rowOut)
{
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(caption(this, label, 0xCCCCCC), 0, Qt::AlignVCenter);
    auto* field = new QLineEdit(this);
    field->setObjectName(id);
    field->setMaxLength(maxLength);
    field->setFixedSize(200, Size::GetHeight(50));
    field->setStyleSheet(FieldStyle);
    QFont font = field->font();
    font.setPixelSize(Size::GetHeight(26));
    field->setFont(font);
    if (password)
        field->setEchoMode(QLineEdit::Password);
    row->addWidget(field, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);
    if (rowOut)
        *rowOut = row;
    return field;
}

// Uses the nickname field and both sex buttons, so the constructor may call it only after they
// exist. A true Sex selects the first button, a false one the second.
void updateuserinfo::bindUser()
{
    const User* user = GlobalObject::LoginUser();
    m_txtNickName->setText(user->NickName());
    m_cbNan->setSelected(user->Sex());
    m_cbNv->setSelected(!user->Sex());
}

// Nothing is sent from here. The checks run in order and each failure returns after its own alert,
// so the player sees one message at a time.
void updateuserinfo::UpdateInfo()
{
    const User* user = GlobalObject::LoginUser();
    const QString typed = m_txtNickName->text();
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        Global::alert(QStringLiteral("请输入昵称"));
        return;
    }
    // Stays empty while the nickname equals the record's, and the request then carries a bare
    // "nn=". A changed one is stored trimmed and already URL-encoded.
    QString nickName;
    if (typed != user->NickName()) {
        nickName = Global::UrlEncode(trimmed);
        // A new nickname costs 10 coins: a balance of 9 is refused here, 10 goes on. An unchanged
        // nickname skips this test, so sex or password can be edited with no coins.
        if (Loose::asInt(user->Gold()) <= 9) {
            Global::alert(QStringLiteral("要修改昵称，需要10金币，金币不足，无法修改昵称"));
            return;
        }
    }
    // Looks at the raw text, because the encoded copy would no longer show these characters
    // literally.
    for (const QChar c : {u'<', u'>', u'{', u'}'}) {
        if (typed.contains(c)) {
            Global::alert(QStringLiteral("昵称里不能包含<>{}等特殊字符"));
            return;
        }
    }
    const QString oldPassword = m_txtOldPWD->text();
    const QString newPassword = m_txtNewPWD->text();
    const QString repeat = m_txtNewPWD1->text();
    if (!oldPassword.isEmpty() && !newPassword.isEmpty() && !repeat.isEmpty() && newPassword != repeat) {
        Global::alert(QStringLiteral("新密码两次输入不一致"));
        return;
    }
    // Fixed now, at the tap; the passwords are read when the player answers.
    const int sex = m_cbNan->selected() ? 1 : 0;
    // The question may still be open when the form is destroyed; the answer is then ignored.
    QPointer<updateuserinfo> self(this);
    Alert::show(QStringLiteral("确定要修改个人信息吗？"), QStringLiteral("修改信息"), Alert::alertYesOrNo, nullptr,
                [self, sex, nickName](const AlertEvent& event) {
                    if (self)
                        self->onConfirm(event, sex, nickName);
                },
                true);
}

// Any answer but yes ends the save with nothing sent. The nickname arrives encoded from UpdateInfo
// and must not be encoded again, while the two passwords are encoded here as they are read.
void updateuserinfo::onConfirm(const AlertEvent& event, int sex, const QString& nickName)
{
    if (event.type != Alert::YES)
        return;
    QPointer<updateuserinfo> self(this);
    Global::GetService(QStringLiteral("ClientUser.UpdateUserBase"),
                       [self](const QString& reply) { if (self) self->UpdateInfoBack(reply); },
                       {QStringLiteral("uk=") + GlobalObject::UserKey(), QStringLiteral("sex=") + QString::number(sex),
                        QStringLiteral("nn=") + nickName,
                        QStringLiteral("oldpwd=") + Global::UrlEncode(m_txtOldPWD->text()),
                        QStringLiteral("newpwd=") + Global::UrlEncode(m_txtNewPWD->text())});
}

// The service judges the request itself, so "nogold" can come back even though UpdateInfo has
// already compared the balance held locally.
void updateuserinfo::UpdateInfoBack(const QString& data)
{
    if (data == QLatin1String("ok")) {
        Global::alert(QStringLiteral("修改个人信息成功"));
        // The form is not written here; it follows through the propertyChange connection when the
        // nickname or sex in the shared record changes.
        GlobalObject::GetLoginUserInfo();
    } else if (data == QLatin1String("havenick")) {
        Global::alert(QStringLiteral("修改失败，昵称已经存在"));
    } else if (data == QLatin1String("nogold")) {
        Global::alert(QStringLiteral("金币不足，无法修改资料"));
    } else if (data == QLatin1String("errorpwd")) {
        Global::alert(QStringLiteral("密码修改失败，原始密码错误"));
    }
}
