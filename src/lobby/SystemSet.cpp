/*
 * Builds one check box and one explanation line per row of a fixed table, and ties each box to a
 * stored setting. The position in that table is the shared link: the same index picks the Entry,
 * the box in m_boxes and the line in m_lines. Show() carries values from the store to the boxes,
 * write() from a tapped box to the store.
 */
#include "lobby/SystemSet.h"

#include <QCheckBox>
#include <QJsonValue>
#include <QVBoxLayout>

#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/UserSettings.h"
#include "platform/Loose.h"
#include "platform/SharedObject.h"

// The order is fixed by the header, whose accessors take boxes by position: cbJinLaBa() is number
// 4, the fifth row. The last two rows start ticked when nothing is stored.
const QList<SystemSet::Entry>& SystemSet::entries()
{
    static const QList<Entry> list = {
        {"cbYinShen", "YinShen", "隐身登录", "勾选此项，将不会给好友发送上线通知。", false},
        {"cbXiTongJingYin", "XiTongJingYin", "系统静音", "勾选此项，将不会收到系统提示音。", false},
        {"cbYuYinJingYin", "YuYinJingYin", "语音静音", "勾选此项，将不会接受玩家语音。", false},
        {"cbJuJueYaoQing", "JuJueYaoQing", "拒绝邀请", "勾选此项，将会拒绝好友进入房间的邀请。", false},
        {"cbJinLaBa", "JINLABA", "拒收大喇叭", "勾选此项，将会拒收大喇叭消息。", true},
        {"cbJinShangXian", "JINSHANGXIAN", "拒收上线通知", "勾选此项，将会拒收好友上线通知。", true},
    };
    return list;
}

SystemSet::SystemSet(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(30);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont captionFont = font();
    captionFont.setPixelSize(Size::GetHeight(26));
    for (int i = 0; i < entries().size(); ++i) {
        const Entry& e = entries()[i];
        auto* box = new QCheckBox(QString::fromUtf8(e.caption), this);
        box->setObjectName(QLatin1String(e.box));
        box->setFont(captionFont);
        box->setStyleSheet(QStringLiteral("QCheckBox { color: #0FFFFF; }"));
        // clicked, unlike toggled, is not emitted by setChecked(), which is what lets Show() fill
        // the boxes without calling write().
        connect(box, &QCheckBox::clicked, this, [this, i] { write(i); });
        auto* line = new MyLabel(this);
        line->setText(QString::fromUtf8(e.explanation));
        line->setColor(0xFF0000);
        column->addWidget(box, 0, Qt::AlignLeft);
        column->addWidget(line, 0, Qt::AlignLeft);
        m_boxes << box;
        m_lines << line;
    }
    column->addStretch(1);
}

void SystemSet::Show()
{
    show();
    for (int i = 0; i < entries().size(); ++i) {
        const QString key = QLatin1String(entries()[i].key);
        // Only a missing or null value falls back to whenAbsent; a stored false stays false even
        // for the rows that default to true.
        const QJsonValue stored = GlobalObject::GlobalSO()->value(key);
        // Setting the box here is no tap: nothing is written back.
        m_boxes[i]->setChecked(stored.isUndefined() || stored.isNull() ? entries()[i].whenAbsent
                                                                         : Loose::asBool(stored));
    }
}

void SystemSet::write(int index)
{
    UserSettings::set(QLatin1String(entries()[index].key), m_boxes[index]->isChecked());
}
