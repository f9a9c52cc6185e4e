#include "room/RoomControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "room/RoomLog.h"

namespace {

QPushButton* button(QWidget* screen, const char* name, const QString& caption, bool shown)
{
    auto* b = new QPushButton(caption, screen);
    b->setObjectName(QLatin1String(name));
    b->setVisible(shown);
    return b;
}

// A log view shows server-composed markup but loads nothing and follows no link.
QLabel* logView(QWidget* screen, const char* name, RoomLog* log)
{
    auto* view = new QLabel(screen);
    view->setObjectName(QLatin1String(name));
    view->setTextFormat(Qt::RichText);
    view->setOpenExternalLinks(false);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    view->setWordWrap(true);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setStyleSheet(QStringLiteral("color:#ffffff; background:#202830; padding:6px;"));
    QObject::connect(log, &RoomLog::changed, view, [view, log] { view->setText(log->html()); });
    return view;
}

} // namespace

RoomControls::RoomControls(QWidget* screen, RoomLog* publicLog, RoomLog* teamLog)
    : txtRoomName(new QLabel(screen))
    , lbIdentity(new QLabel(screen))
    , grouptishi(new QWidget(screen))
    , lbtishi(new QLabel(grouptishi))
    , groupTimer(new QWidget(screen))
    , txtTimer(new QLabel(groupTimer))
    , txtTimer1(new QLabel(screen))
    , imgMoon(new QLabel(screen))
    , txtpmessage(logView(screen, "txtpmessage", publicLog))
    , txtTeam(logView(screen, "txtTeam", teamLog))
    , txtmessage(new QLineEdit(screen))
    , btnSend(button(screen, "btnSend", QStringLiteral("发送"), true))
    , btnReady(button(screen, "btnReady", QStringLiteral("入座"), false))
    , btnQiLi(button(screen, "btnQiLi", QStringLiteral("起立"), false))
    , btnStart(button(screen, "btnStart", QStringLiteral("开始"), false))
    , btnTuoGuan(button(screen, "btnTuoGuan", QStringLiteral("托管"), false))
    , btnOutMaster(button(screen, "btnOutMaster", QStringLiteral("踢房主"), false))
    , btnMoon(button(screen, "btnMoon", QStringLiteral("新月"), false))
    , btnTouXiang(button(screen, "btnTouXiang", QStringLiteral("投降"), false))
    , btnZiBao(button(screen, "btnZiBao", QStringLiteral("自曝"), false))
    , btnEndFayan(button(screen, "btnEndFayan", QStringLiteral("结束发言"), false))
    , btnTestVideo(button(screen, "btnTestVideo", QStringLiteral("试麦"), false))
    , btnHall(button(screen, "btnHall", QStringLiteral("大厅"), true))
    , btnReresh(button(screen, "btnReresh", QStringLiteral("刷新"), true))
    , btnYes(button(screen, "btnYes", QStringLiteral("YES"), false))
    , btnNo(button(screen, "btnNo", QStringLiteral("NO"), false))
{
    txtRoomName->setObjectName(QStringLiteral("txtRoomName"));
    txtRoomName->setStyleSheet(QStringLiteral("color:#ffffff; font-size:20px;"));
    lbIdentity->setObjectName(QStringLiteral("lbIdentity"));
    lbIdentity->setStyleSheet(QStringLiteral("color:#ffcc00; font-size:18px;"));
    lbtishi->setObjectName(QStringLiteral("lbtishi"));
    lbtishi->setStyleSheet(QStringLiteral("color:#ffff00;"));
    grouptishi->setObjectName(QStringLiteral("grouptishi"));
    grouptishi->hide();
    auto* hint = new QHBoxLayout(grouptishi);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->addWidget(lbtishi);
    groupTimer->setObjectName(QStringLiteral("groupTimer"));
    groupTimer->hide();
    txtTimer->setObjectName(QStringLiteral("txtTimer"));
    txtTimer1->setObjectName(QStringLiteral("txtTimer1"));
    txtTimer1->hide();
    imgMoon->setObjectName(QStringLiteral("imgMoon"));
    imgMoon->hide();
    txtmessage->setObjectName(QStringLiteral("txtmessage"));
    txtTeam->hide();

    auto* column = new QVBoxLayout(screen);
    auto* title = new QHBoxLayout;
    title->addWidget(btnHall);
    title->addWidget(txtRoomName, 1);
    title->addWidget(lbIdentity);
    title->addWidget(btnReresh);
    column->addLayout(title);
    column->addWidget(grouptishi);
    column->addWidget(groupTimer);
    column->addWidget(txtTimer1);
    column->addWidget(imgMoon);
    column->addWidget(txtpmessage, 3);
    column->addWidget(txtTeam, 1);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {btnReady, btnQiLi, btnStart, btnTuoGuan, btnOutMaster, btnMoon, btnTouXiang, btnZiBao,
                           btnEndFayan, btnTestVideo, btnYes, btnNo})
        actions->addWidget(b);
    actions->addStretch(1);
    column->addLayout(actions);
    auto* input = new QHBoxLayout;
    input->addWidget(txtmessage, 1);
    input->addWidget(btnSend);
    column->addLayout(input);
}
