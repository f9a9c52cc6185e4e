#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RoomLog;

// The room screen's children that the connection, the entry and the leaving switch on and off.
// All are children of the screen, made once with it; the drawing here is deliberately plain.
struct RoomControls {
    RoomControls(QWidget* screen, RoomLog* publicLog, RoomLog* teamLog);

    QLabel* txtRoomName;
    QLabel* lbIdentity;
    QWidget* grouptishi;
    QLabel* lbtishi;
    QWidget* groupTimer;
    QLabel* txtTimer;
    QLabel* txtTimer1;
    QLabel* imgMoon;
    QLabel* txtpmessage;
    QLabel* txtTeam;
    QLineEdit* txtmessage;
    QPushButton* btnSend;

    QPushButton* btnReady;
    QPushButton* btnQiLi;
    QPushButton* btnStart;
    QPushButton* btnTuoGuan;
    QPushButton* btnOutMaster;
    QPushButton* btnMoon;
    QPushButton* btnTouXiang;
    QPushButton* btnZiBao;
    QPushButton* btnEndFayan;
    QPushButton* btnTestVideo;
    QPushButton* btnHall;
    QPushButton* btnReresh;
    QPushButton* btnYes;
    QPushButton* btnNo;

    // The selected chat tab: 0 public, 1 team, 2 lovers.
    int messagegroup = 0;
};
