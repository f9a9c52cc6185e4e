/*
 * Asks the server for a stream id, then sends publish, play and closeStream commands on that
 * stream and carries audio both ways. Steps asked for before the id arrives wait in m_waiting and
 * run in order once it does. m_publishing turns true only when receiveStatus sees the server's
 * start status, and the microphone is acquired only while it is true. Once creation fails or the
 * connection closes, m_failed stays set and later steps are dropped.
 */
#include "platform/NetStream.h"

#include <limits>

#include "platform/ByteCursor.h"
#include "platform/Loose.h"
#include "platform/Microphone.h"
#include "platform/NetConnection.h"

NetStream::NetStream(NetConnection* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (!connection || !connection->connected()) {
        m_failed = true;
        return;
    }
    // The responder is handed to the connection and may be called after this stream is deleted, so
    // it holds a guarded pointer instead of `this`.
    QPointer<NetStream> self(this);
    const double transaction = connection->nextTransaction();
    // Registered before the command goes out, under the same transaction number, so the answer
    // finds its responder.
    connection->expectResult(transaction, Responder(
                                              [self](const AmfValue& id) {
                                                  if (!self || !self->m_connection)
                                                      return;
                                                  // Stream ids are whole numbers from 1; anything
                                                  // else fails the stream as an error would.
                                                  const auto streamId = Loose::exactInteger(
                                                      id.toNumber(), 1, std::numeric_limits<quint32>::max());
                                                  if (!streamId) {
                                                      self->m_failed = true;
                                                      self->m_waiting.clear();
                                                      return;
                                                  }
                                                  // Set before the waiting steps run: command() sends
                                                  // nothing while the id is 0.
                                                  self->m_streamId = quint32(*streamId);
                                                  self->m_connection->attachStream(self->m_streamId, self);
                                                  // The list is moved out first, so the loop never
                                                  // walks a member that a step could change or
                                                  // destroy. A step may also delete the stream, hence
                                                  // the test before each one.
                                                  const auto steps = std::exchange(self->m_waiting, {});
                                                  for (const auto& step : steps)
                                                      if (self)
                                                          step();
                                              },
                                              [self](const AmfValue&) {
                                                  if (self) {
                                                      self->m_failed = true;
                                                      self->m_waiting.clear();
                                                  }
                                              }));
    connection->sendCommand(0, 3, QStringLiteral("createStream"), transaction, {});
}

NetStream::~NetStream()
{
    if (m_microphone)
        m_microphone->release(this);
    // Without an id there is nothing to delete by number; connectionClosed zeroes it, so a stream
    // that outlives its connection sends nothing here.
    if (m_connection && m_streamId) {
        m_connection->detachStream(m_streamId);
        m_connection->sendCommand(0, 3, QStringLiteral("deleteStream"), 0, {AmfValue::number(m_streamId)});
    }
}

void NetStream::whenCreated(std::function<void()> step)
{
    // Dropped rather than queued, since no id will come any more. Otherwise the step runs before
    // this returns, or waits its turn.
    if (m_failed || !m_connection)
        return;
    if (m_streamId)
        step();
    else
        m_waiting << std::move(step);
}

void NetStream::command(const QString& name, const AmfList& args)
{
    if (m_connection && m_streamId)
        m_connection->sendCommand(m_streamId, CommandChunkStream, name, 0, args);
}

void NetStream::attachAudio(Microphone* microphone)
{
    if (m_microphone) {
        // The old microphone is cut off before the pointer changes, or its packets would still
        // reach this stream.
        m_microphone->disconnect(this);
        m_microphone->release(this);
    }
    m_microphone = microphone;
    if (microphone) {
        QObject::connect(microphone, &Microphone::packet, this, &NetStream::onMicrophonePacket);
        // When not publishing yet, receiveStatus acquires it at the start status instead.
        if (m_publishing)
            microphone->acquire(this);
    }
}

void NetStream::publish(const QString& name, const QString& type)
{
    // Publishing again on the same stream: end the last publication first, as a server takes
    // one per stream.
    const bool again = !m_publishName.isEmpty();
    // Two calls made before the id arrives both wait, and go out as publish, closeStream, publish.
    m_publishName = name;
    m_audioClock = 0;
    if (again && m_publishing && m_microphone)
        m_microphone->release(this);
    // Audio is held back from here until the server confirms the new publication.
    m_publishing = false;
    whenCreated([this, name, type, again] {
        if (again)
            command(QStringLiteral("closeStream"), {});
        command(QStringLiteral("publish"), {AmfValue::string(name), AmfValue::string(type)});
    });
}

void NetStream::play(const QString& name)
{
    // Servers keep one subscription per stream: leave the old one before joining the new.
    const bool switching = !m_playing.isEmpty();
    m_playing = name;
    whenCreated([this, name, switching] {
        if (switching)
            command(QStringLiteral("closeStream"), {});
        command(QStringLiteral("play"), {AmfValue::string(name), AmfValue::number(-2)});
        QByteArray payload;  // user control: buffer length for this stream
        // The stream is named inside the payload of 2 + 4 + 4 bytes, so the id must be known by
        // now; whenCreated sees to that.
        ByteWriter::u16(payload, 3);
        ByteWriter::u32(payload, m_streamId);
        ByteWriter::u32(payload, 100);
        RtmpMessage message;
        message.chunkStreamId = 2;
        message.typeId = RtmpMessage::UserControl;
        message.payload = payload;
        m_connection->sendMessage(message);
    });
}

void NetStream::stopPlaying()
{
    if (m_playing.isEmpty())
        return;
    m_playing.clear();
    whenCreated([this] { command(QStringLiteral("closeStream"), {}); });
}

void NetStream::close()
{
    // Worked out before the names are cleared, so that closing an idle stream sends nothing.
    const bool active = m_publishing || !m_publishName.isEmpty() || !m_playing.isEmpty();
    m_publishing = false;
    if (m_microphone)
        m_microphone->release(this);
    m_publishName.clear();
    m_playing.clear();
    if (active)
        whenCreated([this] { command(QStringLiteral("closeStream"), {}); });
}

void NetStream::sendAudio(const QByteArray& payload, quint32 timestamp)
{
    if (!m_publishing || !m_connection || !m_streamId)
        return;
    RtmpMessage message;
    message.chunkStreamId = AudioChunkStream;
    message.typeId = RtmpMessage::Audio;
    message.streamId = m_streamId;
    message.timestamp = timestamp;
    message.payload = payload;
    m_connection->sendMessage(message);
}

void NetStream::onMicrophonePacket(const QByteArray& payload, int durationMs)
{
    if (!m_publishing)
        return;
    // Each packet carries the sum of the durations before it: three packets of 20 ms go out at 0,
    // 20 and 40.
    sendAudio(payload, m_audioClock);
    m_audioClock += quint32(durationMs);
}

void NetStream::receive(const RtmpMessage& message)
{
    // Audio still arriving after stopPlaying or close finds no playing name and is dropped.
    if (message.typeId == RtmpMessage::Audio && !m_playing.isEmpty())
        emit audioReceived(message.payload, message.timestamp);
}

void NetStream::receiveStatus(const AmfValue& info)
{
    const QString code = info.property(QStringLiteral("code")).toString();
    // A start status that arrives after close finds the name empty, so it does not turn publishing
    // back on.
    if (code == QLatin1String("NetStream.Publish.Start") && !m_publishName.isEmpty()) {
        m_publishing = true;
        if (m_microphone)
            m_microphone->acquire(this);
    }
    // Emitted last, so handlers already see the new publishing state.
    emit netStatus(info);
}

void NetStream::receiveCall(const QString& name, const AmfList& args)
{
    if (m_client.invoke && m_client.methods.contains(name))
        m_client.invoke(name, args);
}

void NetStream::connectionClosed()
{
    // Cleared first, so nothing below or later, the destructor included, sends on the closed
    // connection.
    m_connection = nullptr;
    m_streamId = 0;
    m_publishing = false;
    if (m_microphone)
        m_microphone->release(this);
    m_failed = true;
    m_waiting.clear();
}
