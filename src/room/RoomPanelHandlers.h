#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class roomphone;

// The room screen's own buttons and its side panel: self-reveal, the three chat tabs with the
// input rule, the hint line, the text size (stored under `ZiTi`), the side panel's sub-panels by
// key, the channel records and the notebook's line to the public channel.
class RoomPanelHandlers : public QObject {
    Q_OBJECT
public:
    // The smallest and largest text size of the logs, in design units: every window size gets
    // the same range around its default of 24 units.
    static constexpr int MinZiTi = 10;
    static constexpr int MaxZiTi = 48;
    // The same bounds in this window's pixels, the unit the size is stored and applied in.
    static int minZiTiPixels();
    static int maxZiTiPixels();

    explicit RoomPanelHandlers(roomphone& room);

    void btnZiBao_clickHandler();
    void btngonggong_clickHandler();
    void btntuandui_clickHandler();
    void btnqinglv_clickHandler();
    void grouptishi_clickHandler();
    void btnmianbanclose_clickHandler();
    void ShowMianBan(const QString& key);
    void HideMianBan();
    void ShowGift(const QJsonObject& user);
    void ShowSuperGift(const QJsonObject& user);
    void ShowBiaoJi(const QJsonObject& user);
    void ShowUserMessage(const QString& title, const QString& text);
    // The thief's turn: the card choice counts down for the offered identity code.
    void ShowSelectShenFen(int offeredIdentity);
    void ShowGongPing();
    void ShowTuanDui();
    void SendJSBToPublic(const QString& text);
    void SetZiTi();
    void SuoXiao();
    void FangDa();

signals:
    // The system panel is to open over the room, on the page it showed last.
    void systemPanelRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireSubPanels();
    void applyZiTi(int size);

    roomphone& m_room;
    QObject* m_hint = nullptr;
};
