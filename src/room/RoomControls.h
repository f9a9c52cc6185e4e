#pragma once

#include <QList>

#include "app/MyLabel.h"
#include "app/SmallButton.h"
#include "room/ChatLogView.h"
#include "seats/RoomUser_ShuPing.h"
#include "seats/UserActionPanel_ShuPing.h"
#include "seats/jishiben.h"
#include "skins/SkinButton.h"
#include "skins/SkinRadioButton.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class SwipeRow;
class QSlider;
class QWidget;
class RoomLog;
class biaoJi;
class gift;
class messagesView;
class selectshenfen;
class supergift;

// The room screen's element tree, made once with the screen: the ring of 18 seats, the
// information bar, the centre area (tabs, input, the three logs, the hint line), the scrolling
// button bar, the floating countdown, player panel place, new-moon picture and the side panel.
// Sizes come from `Size` once, when built; a hidden control gives up its room in its row except
// `btnHall`, `btnReresh`, `btnFangDa` and `btnSuoXiao`. RoomLayout places the root children.
struct RoomControls {
    RoomControls(QWidget* screen, RoomLog* publicLog, RoomLog* teamLog, RoomLog* loversLog);

    // Root children, back to front.
    QWidget* _roomphone_Rect1;
    QWidget* _roomphone_VGroup1;
    QWidget* _roomphone_Group6;
    MyLabel* txtTimer1;
    UserActionPanel_ShuPing* userpanel;
    QLabel* imgMoon;
    QWidget* groupmianban;

    // Seats 1..18 (index 0 is seat 1).
    QList<RoomUser_ShuPing*> players;

    // Information bar.
    QWidget* _roomphone_Group2;
    MyLabel* txtRoomName;
    SkinButton* btnYes;
    SkinButton* btnNo;
    MyLabel* txtTimer;
    MyLabel* lbIdentity;

    // Centre area.
    SkinRadioButton* btngonggong;
    SkinRadioButton* btntuandui;
    SkinRadioButton* btnqinglv;
    QButtonGroup* messageTabs;
    SmallButton* _roomphone_SmallButton1;
    QLineEdit* txtmessage;
    SmallButton* btnSend;
    ChatLogView* txtpqlmessage;
    ChatLogView* txtTeam;
    ChatLogView* txtpmessage;
    QWidget* groupTimer;
    MyLabel* labeltitle;
    MyLabel* labeltimer;
    QWidget* grouptishi;
    MyLabel* lbtishi;

    // Bottom button bar, left to right.
    SwipeRow* barScroller;
    QWidget* barRow;
    SkinButton* btnyou;
    SkinButton* btnReady;
    SkinButton* btnQiLi;
    SkinButton* btnStart;
    SkinButton* btnHall;
    SkinButton* btnReresh;
    SkinButton* btnJiShiBen;
    SkinButton* btnMoon;
    SkinButton* btnOutMaster;
    SkinButton* btnTuoGuan;
    SkinButton* btnXiaoTuo;
    SkinButton* btnTouXiang;
    SkinButton* btnZiBao;
    SkinButton* btnTestVideo;
    SkinButton* btnEndFayan;
    SkinButton* btnFangDa;
    SkinButton* btnSuoXiao;

    // Side panel.
    MyLabel* lbmianban;
    SkinButton* btnmianbanclose;
    QWidget* mianbancaozuo;
    ::jishiben* jishiben;
    QPlainTextEdit* txtjilu;
    QWidget* micset;
    QComboBox* miclist;
    QSlider* micyinliang;
    SkinButton* _roomphone_Button21;
    ::selectshenfen* comselectshenfen;
    ::messagesView* commessageview;
    ::biaoJi* combiaoji;
    ::gift* comgift;
    ::supergift* comsupergift;

    // The selected chat tab: 0 public, 1 team, 2 lovers.
    int selectedTab() const;
    void selectTab(int index);
    // The eight sub-panels of the side panel, in order.
    QList<QWidget*> subPanels() const;
};
