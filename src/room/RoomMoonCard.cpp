/*
 * Shows and hides the card picture named by the room record's LastMoon. ShowMoon works as a
 * toggle: it lays the empty label on the table and starts a load, pictureLoaded hands the bytes to
 * the decoder, and pictureDecoded puts the result on the label. announce takes the same path at
 * dawn and starts MoonTimer, whose first tick ends in OnMoonTime. One loader is current at a time,
 * and m_loader is null again once its answer or its error has come.
 */
#include "room/RoomMoonCard.h"

#include <QLabel>
#include <QUrl>

#include "app/GlobalObject.h"
#include "platform/PictureDecoder.h"
#include "platform/Timer.h"
#include "platform/UrlLoader.h"
#include "room/RoomCodes.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

RoomMoonCard::RoomMoonCard(roomphone& room)
    : QObject(&room)
    , m_room(room)
    , m_decoder(new PictureDecoder({MaxPictureBytes, MaxPictureSide}, this))
{
    connect(m_decoder, &PictureDecoder::decoded, this, &RoomMoonCard::pictureDecoded);
    m_room.operations().ShowMoon = [this] { ShowMoon(); };
}

QString RoomMoonCard::pictureUrl(const QString& code)
{
    return QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/game/images/newmoon/") +
           QString::fromLatin1(QUrl::toPercentEncoding(code)) + QStringLiteral(".png");
}

void RoomMoonCard::ShowMoon()
{
    QLabel* picture = m_room.controls().imgMoon;
    const RoomRecord* room = m_room.state().RoomInfo.get();
    const QString code = room ? room->LastMoon() : QString();
    // A call while the picture is on show hides it, and so does one with no card in force, be it
    // for lack of a room record or of a code.
    if (code.isEmpty() || !picture->isHidden()) {
        picture->hide();
        return;
    }
    const QString url = pictureUrl(code);
    picture->setProperty("source", url);
    picture->clear();
    picture->move(5, 5);
    picture->show();
    picture->raise();
    // A load or decode still going belongs to an earlier call. It is cut off here so that its late
    // result cannot land on the label cleared for this card.
    if (m_loader) {
        m_loader->disconnect(this);
        m_loader->deleteLater();
    }
    m_decoder->cancel();
    m_loader = new UrlLoader(this, UrlLoader::Lane::Picture);
    connect(m_loader, &UrlLoader::complete, this, &RoomMoonCard::pictureLoaded);
    // A picture that cannot be loaded is not reported; the card's time runs all the same.
    connect(m_loader, &UrlLoader::ioError, this, [this] {
        m_loader->deleteLater();
        m_loader = nullptr;
    });
    m_loader->load(url);
}

void RoomMoonCard::pictureLoaded()
{
    const QByteArray body = m_loader->result().body;
    m_loader->deleteLater();
    m_loader = nullptr;
    // Decoded off the window's thread at the card's size; the card stays empty till then.
    m_decoder->decode(body, m_room.controls().imgMoon->size(), Qt::IgnoreAspectRatio);
}

void RoomMoonCard::pictureDecoded(const QImage& image)
{
    // A broken picture, or one past the limits, is not reported; the card's time runs all the same.
    if (!image.isNull())
        m_room.controls().imgMoon->setPixmap(QPixmap::fromImage(image));
}

void RoomMoonCard::announce()
{
    m_room.AddMessage(QStringLiteral("新月卡公布中，请仔细查看新月卡！"));
    if (m_room.state().RoomInfo)
        m_room.state().RoomInfo->setStatus(RoomCodes::STATE_MOON);
    ShowMoon();
    // OnMoonTime disconnects itself on its first tick, so announce has to connect anew.
    // UniqueConnection keeps a second announce before that tick from doubling the closing line.
    connect(m_room.MoonTimer, &Timer::timer, this, &RoomMoonCard::OnMoonTime, Qt::UniqueConnection);
    m_room.MoonTimer->start();
}

void RoomMoonCard::OnMoonTime()
{
    m_room.AddMessage(QStringLiteral("新月卡公布结束，你可以点“新月事件”按钮查看当前的新月事件卡！！"));
    disconnect(m_room.MoonTimer, &Timer::timer, this, &RoomMoonCard::OnMoonTime);
    m_room.controls().imgMoon->hide();
}
