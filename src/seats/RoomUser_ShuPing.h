#pragma once

#include <optional>

#include <QHash>
#include <QJsonObject>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "seats/SeatActionButtons.h"

class MyLabel;
class PictureDecoder;
class QLabel;
class QLineEdit;
class SkinButton;

// The tile of one seat at the game table: avatar, nickname, seat number, role icon, state icons
// and the action buttons through which the viewer acts on this player. The room screen makes 18
// once and drives them; the tile reports taps upwards through signals named after the room
// screen's operations.
class RoomUser_ShuPing : public QWidget {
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
    static constexpr int ACTION_ZUZHOU = 9;
    static constexpr int STATE_ACTION = 1;
    static constexpr int STATE_ACTION_YIYAN = 2;
    static constexpr int STATE_FAYAN = 3;
    static constexpr int STATE_JINGZHANG = 4;
    static constexpr int STATE_VOTE = 5;
    static constexpr int STATE_VOTE_PK = 6;
    static constexpr int STATE_VOTE_YIYAN = 7;
    static constexpr int STATE_MOON = 8;

    // The largest avatar accepted, in bytes and in pixels per side.
    static constexpr qint64 MaxAvatarBytes = 512 * 1024;
    static constexpr int MaxAvatarSide = 1024;

    explicit RoomUser_ShuPing(QWidget* parent = nullptr);

    int Position() const { return m_position; }
    void setPosition(int position);
    bool show() const { return m_show; }
    void setShow(bool shown);
    // The seat's record; none while the seat is empty.
    const std::optional<QJsonObject>& userinfo() const { return m_userinfo; }
    void setUserinfo(const std::optional<QJsonObject>& record);
    const QJsonObject& actionUser() const { return m_actionUser; }

    // Fills the tile with `seat` as seen by `actionUser` in the room `room` (the room record's
    // columns; `Hide` and `Step` are read).
    void Show(QJsonObject seat, const QJsonObject& actionUser, const QJsonObject& room);
    // Whether the room (its record's columns) hides who sits where.
    static bool hidesPlayers(const QJsonObject& room);
    // The record of seat `position` as a room that hides its players shows it: named after the seat.
    static QJsonObject shownSeat(QJsonObject seat, int position);
    void Hide(int step);
    void BiaoZhuShenFen(int code);
    void ShowFaYan();
    void FaYanEnd();
    void ShowDead(bool out);
    void ShowJingZhang();
    void LoadImage(const QString& url);

    // The action buttons the viewer is offered on this seat (rules: SeatActionButtons).
    void UpdateAction(const QJsonObject& room, const std::optional<QJsonObject>& viewer, bool hadAction, bool hadVote,
                      bool hadDuRen, bool hadJiuRen)
    {
        SeatActionButtons::UpdateAction(*this, room, viewer, hadAction, hadVote, hadDuRen, hadJiuRen);
    }
    void ShowJing(int mode) { SeatActionButtons::ShowJing(*this, mode); }
    void ShowHun() { SeatActionButtons::ShowHun(*this); }
    void ShowZhu() { SeatActionButtons::ShowZhu(*this); }
    void ShowBi() { SeatActionButtons::ShowBi(*this); }
    void ShowCheng() { SeatActionButtons::ShowCheng(*this); }
    void HideJing();
    void HideHun();
    void HideZhu();
    void HideBi();
    void HideCheng();
    // The avatar address of a player: web host, user id and avatar version, percent-encoded.
    static QString avatarUrl(const QJsonObject& seat);

    // The role picture of an identity code, a null pixmap for codes without one.
    static QPixmap identityPicture(int code);
    static QString identityPicturePath(int code);
    static QPixmap avatarboy();
    static QPixmap avatargirl();

    // Children the room screen and the tile's logic reach by name.
    QLabel* avatar;
    MyLabel* txtnick;
    QWidget* rectpos;
    QLabel* swfshuohua;
    QLabel* imgIdentity;
    QLabel* imgJingZhang;
    QLabel* imgMaster;
    QLabel* imgOut;
    QLabel* imgTaoPao;
    QLabel* imgTuoGuan;
    SkinButton* btnZhanWei;
    SkinButton* btnAi;
    SkinButton* btnShou;
    SkinButton* btnVote;
    SkinButton* btnChuiMian;
    SkinButton* btnHun;
    SkinButton* btnJing;
    SkinButton* btnZhu;
    SkinButton* btnSha;
    SkinButton* btnCheng;
    SkinButton* btnBi;
    SkinButton* btnJiu;
    SkinButton* btnDu;
    SkinButton* btnYan;
    SkinButton* btnZuZhou;
    QWidget* boxlian;
    QLineEdit* txtqinglv;

    // What the avatar shows: "" (nothing), "avatarboy", "avatargirl" or the loaded address.
    QString avatarSource() const { return m_avatarSource; }
    MyLabel* positionLabel() const { return m_txtpos; }

    // The action buttons' handlers: each reports the seat to the room screen.
    void DoAction(int action);
    void DoVote();
    void DoZhanWei();
    void DoSelectZhiChi();
    void DoSelectJingZhang();
    void DoSelectJiCheng();
    void DoSelectDaiZou();
    void avatar_ioErrorHandler();

signals:
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);
    // The room screen's operations, by name.
    void ShowUserAction(int position, const std::optional<QJsonObject>& user);
    void actionRequested(int action, int position, const QJsonObject& user, const QString& lovers);
    void voteRequested(const QJsonObject& user, int position);
    void ZhanWei(int position);
    void zhiChiRequested(const QJsonObject& user, int position);
    void jingZhangRequested(int position, const QJsonObject& user);
    void jiChengRequested(const QJsonObject& user);
    void daiZouRequested(const QJsonObject& user);
    // A picture was asked for (the address as sent).
    void avatarRequested(const QString& url);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SkinButton* actionButton(const char* id, const char* skin);
    void setAvatarPicture(const QPixmap& picture, const QString& source);
    void showDefaultAvatar(bool male);
    // The seat no longer wants the picture it was loading.
    void dropAvatarLoad();
    void avatarDecoded(const QImage& picture);
    void placeChildren();

    int m_position = 0;
    bool m_show = false;
    std::optional<QJsonObject> m_userinfo;
    QJsonObject m_actionUser;
    QString m_avatarSource;
    QPixmap m_avatarPicture;
    MyLabel* m_txtpos;
    QWidget* m_boxaction;
    PictureDecoder* m_avatarDecoder;
    // The address being loaded and decoded; empty when no picture is awaited.
    QString m_loading;
};
