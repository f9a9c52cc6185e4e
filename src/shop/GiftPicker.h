#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QWidget>

class MyLabel;
class ShopList;
class SkinButton;

// What a gift picker of the table is made of and does; `gift` and `supergift` differ only in
// their texts, their list's web-service method and the table operation that takes the choice.
// The picker lists the gifts of the last whole reply, checks the signed-in user's gold (as last
// loaded) against the price and hands the seat's player and the gift record to the table. It
// sends nothing to the room server and never hides itself.
class GiftPicker : public QWidget {
    Q_OBJECT
public:
    // The record's int keys and text keys, and the row element each is read from.
    static const QList<std::pair<QString, QString>> IntKeys;
    static const QList<std::pair<QString, QString>> TextKeys;

    // Opens for the player of a seat: the title, then one list request; until its reply the
    // previous rows and selection stay.
    void Show(const QJsonObject& target);
    // A list reply: "", malformed markup or a reply past the reader's bounds change nothing;
    // anything else replaces the rows and the records together (none for a reply without rows).
    void GetGiftsBack(const QString& reply);
    void btnConfirm_clickHandler();
    // Refuses a gift dearer than the user's gold; otherwise hands it to the table.
    void SendGift(const QJsonObject& gift);

    // The gift record of one `ds` row: its eleven keys, ints as 32-bit.
    static QJsonObject recordOf(const QStringList& cells);

    MyLabel* txttitle;
    ShopList* listcom;
    SkinButton* sendButton;
    QList<QJsonObject> gifts;
    std::optional<QJsonObject> selectgift;
    std::optional<QJsonObject> TargetUser;

signals:
    // The table sends the gift to the seat's player (`UserID` of the seat record).
    void giftChosen(int targetUserId, const QJsonObject& gift);

protected:
    GiftPicker(const QString& titleTail, const QString& method, const QString& buttonId, QWidget* parent);

private:
    QString m_titleTail;
    QString m_method;
};
