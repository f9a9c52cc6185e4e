#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/AmfValue.h"
#include "platform/RtmpMessage.h"

// The hostile inputs, each built at about a given size, and what carries them to the client: the
// room server's frames, the loudspeaker service's RTMP calls, the web service's XML replies.
namespace HostileInputs {

// Texts a player may send: an unbroken run ("run"), "<" over and over ("lt", one run once
// escaped), bold and italic spans ("spans"), colour spans ("colour"), line breaks ("br"),
// ordinary words ("words"), and "<pre>" before a long body ("pre").
QStringList textKinds();
QString text(const QString& kind, qsizetype chars);

// Frames as the room server writes them: five digits of length, a zlib stream of JSON, one
// extra byte.
struct Frames {
    QList<QByteArray> frames;
    QByteArray wire;         // all of them, one after another
    qsizetype jsonBytes = 0; // what they inflate to
};
// A public chat line from the player in seat 1.
Frames publicMessage(const QString& text);
// The end of a game whose results hold very many lines.
Frames gameEnd(qsizetype bytes);
// Many short public chat lines from every seat.
Frames chat(qsizetype bytes);

// RTMP as the loudspeaker service sends it, over a chunk stream that starts afresh.
struct Call {
    QByteArray wire;
    QByteArray amf;  // the command's values, as the AMF reader takes them
};
// A loudspeaker line from another player with a text of the kind, within `bytes` in all (the
// client takes no message over 1 MB).
Call posting(const QString& kind, qsizetype bytes);
// A loudspeaker line from another player with this text.
Call posting(const QString& text);
// The administrators' ban list whose entries all refer to one long string (AMF3 references):
// a string of a quarter of `bytes`, referred to 24,000 times per MB.
Call fengList(qsizetype bytes);

// The web service's replies.
QString lobbyOfEmptyRows(qsizetype bytes);
// One empty row past the lobby's cap of rooms, then rooms with their columns to about `bytes`.
QString lobbyPastTheCap(qsizetype bytes);
// One row whose columns all differ, named in descending order.
QString rowOfDescendingColumns(qsizetype bytes);
QString elementOfAttributes(qsizetype bytes);
// A root that declares many namespace prefixes and children that use each of them.
QString namespacePrefixes(qsizetype bytes);
// The user document with long friend and guild lists.
QString userDocument(qsizetype bytes);

// Room floods. The first three start with the table (seat 1 and the viewer standing) sent again,
// so that each run starts from it: a surrender of "1,1,…" with 100 spectators watching;
Frames surrenderSeats(qsizetype bytes);
// one new spectator per frame;
Frames arrivals(qsizetype bytes);
// the same with a nickname of 8,000 characters each;
Frames arrivalsWithLargeField(qsizetype bytes);
// gift results, each of which tells the player in a box;
Frames giftResults(qsizetype bytes);
// one dawn whose notes are all for everybody.
Frames dawnNotes(qsizetype bytes);

// A call of the loudspeaker service, in AMF3 as it writes them (RtmpServiceCall::body).
QByteArray commandBody(const QString& name, const AmfList& arguments);
// That body as one message on the command chunk stream.
RtmpMessage commandMessage(const QByteArray& body);

} // namespace HostileInputs
