#pragma once

#include <optional>

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "platform/Timer.h"
#include "seats/PanelPrompts.h"

class MyLabel;
class QLabel;
class QLineEdit;
class SmallButton;
class TileLayout;

// The player panel that opens over the table when a seat is tapped: the player's profile and
// the actions the viewer may take on that seat now. It sends nothing to the room server: every
// action goes up to the room screen through the signals below, which the room screen checks
// again. The friend request and the blacklist go to the web service directly. One panel serves
// every seat; the room screen hands it its phase countdown and its two 40-second windows (the
// sheriff's successor, the hunter's shot), which the panel reads when it opens and never drives.
class UserActionPanel_ShuPing : public QWidget {
    Q_OBJECT
public:
    static constexpr int ACTION_SHAREN = 1;
    static constexpr int ACTION_YANREN = 2;
    static constexpr int ACTION_SHOUHU = 3;
    static constexpr int ACTION_JIUREN = 4;
    static constexpr int ACTION_DUREN = 5;
    static constexpr int ACTION_QINGLV = 6;
    static constexpr int ACTION_CHUIMIAN = 7;
    static constexpr int ACTION_AI = 8;
    static constexpr int STATE_ACTION = 1;
    static constexpr int STATE_ACTION_YIYAN = 2;
    static constexpr int STATE_FAYAN = 3;
    static constexpr int STATE_JINGZHANG = 4;
    static constexpr int STATE_VOTE = 5;
    static constexpr int STATE_VOTE_PK = 6;
    static constexpr int STATE_VOTE_YIYAN = 7;
    static constexpr int STATE_MOON = 8;

    explicit UserActionPanel_ShuPing(QWidget* parent = nullptr);

    // Called by the room screen. `arg` holds UserInfo (null for an empty seat), RoomInfo,
    // Position, ActionUser and UserMessages.
    void Show(const QJsonObject& arg);
    // The boxes the panel's refusals and questions open in (the application's until then).
    void setPrompts(PanelPrompts prompts);
    void Hide();
    void OnTimer(Timer* timer);
    void ShowCheng(Timer* timer);
    void HideCheng();
    void ShowBi(Timer* timer);
    void HideBi();
    void UpdateInfo();

    // The buttons' handlers.
    void DoAction(int action);
    void DoVote();
    void DoQiangWei();
    void DoKick();
    void DoSelectDaiZou();
    void DoSelectJiCheng();
    void ShowMessages();
    void BiaoJi();
    void btnSendGift_clickHandler();
    void btnSendSuperGift_clickHandler();
    void ApplyFriend();
    void ApplyFriendBack(const QString& reply);
    void ToHeiMingDan();
    void ToHeiMingDanBack(const QString& reply);
    static void GetHeiMingDanBack(const QString& reply);

    // Observable members; each change is announced through `propertyChange`.
    const std::optional<QJsonObject>& UserInfo() const { return m_UserInfo; }
    void setUserInfo(const std::optional<QJsonObject>& record);
    const QJsonObject& RoomInfo() const { return m_RoomInfo; }
    void setRoomInfo(const QJsonObject& room);
    int Position() const { return m_Position; }
    void setPosition(int position);
    const QJsonObject& ActionUser() const { return m_ActionUser; }
    void setActionUser(const QJsonObject& record);
    const QStringList& UserMessages() const { return m_UserMessages; }

    Timer* actiontimer() const { return m_actiontimer; }
    Timer* jichengtimer() const { return m_jichengtimer; }
    Timer* qiangbitimer() const { return m_qiangbitimer; }
    // Whether the next opening offers the successor or the shot: their window runs.
    bool chengOffered() const;
    bool biOffered() const;

    // Children by the names the panel's logic uses.
    MyLabel* title = nullptr;
    QWidget* infoGroup = nullptr;
    QWidget* actiongroup = nullptr;
    QWidget* scoregroup = nullptr;
    MyLabel* lbnickname = nullptr;
    MyLabel* lbSex = nullptr;
    MyLabel* lbpose = nullptr;
    MyLabel* lblevel = nullptr;
    MyLabel* lbscore = nullptr;
    MyLabel* lbcharm = nullptr;
    MyLabel* lbjingyan = nullptr;
    MyLabel* lbact = nullptr;
    MyLabel* lbshenglv = nullptr;
    MyLabel* lbknife = nullptr;
    MyLabel* lbheimai = nullptr;
    MyLabel* lbleader = nullptr;
    MyLabel* lbyansi = nullptr;
    MyLabel* lbgift = nullptr;
    MyLabel* lablegonghui = nullptr;
    MyLabel* labelmarry = nullptr;
    QLabel* imgLevel = nullptr;
    QWidget* groupQingLv = nullptr;
    QLineEdit* txttp1 = nullptr;
    QWidget* buttonGroup = nullptr;
    SmallButton* btnAi = nullptr;
    SmallButton* btnSha = nullptr;
    SmallButton* btnDu = nullptr;
    SmallButton* btnJiu = nullptr;
    SmallButton* btnChuiMian = nullptr;
    SmallButton* btnShou = nullptr;
    SmallButton* btnYan = nullptr;
    SmallButton* btnVote = nullptr;
    SmallButton* btnQiangWei1 = nullptr;
    SmallButton* btnBi = nullptr;
    SmallButton* btnCheng = nullptr;
    SmallButton* btnKick = nullptr;
    SmallButton* btnJiLu = nullptr;
    SmallButton* btnBiaoJi = nullptr;
    SmallButton* btnSendGift = nullptr;
    SmallButton* btnSendSuperGift = nullptr;
    SmallButton* btnQingLv = nullptr;
    // The children without a name of their own.
    SmallButton* friendButton = nullptr;
    SmallButton* blacklistButton = nullptr;
    SmallButton* closeButton = nullptr;
    MyLabel* loversCaption = nullptr;
    TileLayout* buttonTile = nullptr;

    // The level picture on show ("" for none).
    QString levelSource() const { return m_levelSource; }

signals:
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);
    // The room screen's operations, by name: the target's user id and seat as the seat record
    // gives them.
    void actionRequested(int action, int targetUserId, int targetSeat, int loverSeat);
    void voteRequested(int targetUserId, int targetSeat);
    void qiangWeiRequested(int targetUserId);
    void kickRequested(int targetUserId);
    void daiZouRequested(int targetUserId);
    void jiChengRequested(int targetUserId);
    void giftRequested(const QJsonObject& user);
    void superGiftRequested(const QJsonObject& user);
    void biaoJiRequested(const QJsonObject& user);
    void userMessageRequested(const QString& title, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class UserActionPanelLayout;

    // What follows UserInfo by itself: the level picture and the lovers' caption.
    void followUserInfo();
    void fitTileHeight();
    void hideSeatButtons();
    void askAboutPlayer(const QString& question, const QString& method,
                        void (UserActionPanel_ShuPing::*back)(const QString& reply));
    bool refuseOut();
    bool ownSeat() const;
    int targetUserId() const;

    PanelPrompts m_prompts;
    std::optional<QJsonObject> m_UserInfo;
    QJsonObject m_RoomInfo;
    int m_Position = 0;
    QJsonObject m_ActionUser;
    QStringList m_UserMessages;
    QPointer<Timer> m_actiontimer;
    QPointer<Timer> m_jichengtimer;
    QPointer<Timer> m_qiangbitimer;
    QString m_levelSource;
    // Whether the level picture and the lovers' caption ever had a value from a seat record.
    bool m_followed = false;
    QWidget* m_titleBox = nullptr;
    QWidget* m_contentBox = nullptr;
};
