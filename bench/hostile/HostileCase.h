#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

#include <QtGlobal>

// One family of hostile input on the way its bytes take through the client, from the reader to
// what the player is shown.
class HostileCase {
public:
    using Clock = std::chrono::steady_clock;
    // The most that a case hands the client in one frame, call or reply: the readers refuse a
    // room frame that inflates past 4 MiB, an RTMP message past 1 MiB and a reply past 4 Mi
    // characters, so more than this comes as several, one after another, as a flood would.
    static constexpr qsizetype Piece = 1024 * 1024;

    virtual ~HostileCase() = default;
    // Builds the family's input at about `bytes` (in pieces of at most `Piece`); returns the
    // size of what the client reads: the frames' JSON, the RTMP messages' AMF, the XML text.
    virtual qsizetype build(qsizetype bytes) = 0;
    // Hands the input built last to the client (first thing, so that the run's start is when
    // the bytes arrive) and takes it through until it is shown: the timed part.
    virtual void feed() = 0;
    // Back to where `feed` started, untimed.
    virtual void reset() {}
    // The bare parse of the same bytes, the baseline of the run; false when the reader refuses
    // the input (past its limits), as the client does.
    virtual bool bare() = 0;
    // Appends an ordinary frame or call of the same service after the input built last, one
    // that a player would wait for (a chat line, a loudspeaker line); false for a family that
    // has none.
    virtual bool addMarker() { return false; }
    // When the marker's handler last ran, noted by the case as it runs.
    virtual std::optional<Clock::time_point> markerHandled() const { return std::nullopt; }

protected:
    // Calls `buildPiece` with the size of each piece of about `bytes` of input, in order.
    template <class BuildPiece>
    static void inPieces(qsizetype bytes, BuildPiece buildPiece)
    {
        for (qsizetype left = bytes; left > 0; left -= Piece)
            buildPiece(std::min(left, Piece));
    }
};
