#pragma once

#include <QtGlobal>

// One family of hostile input on the way its bytes take through the client, from the reader to
// what the player is shown.
class HostileCase {
public:
    virtual ~HostileCase() = default;
    // Builds the family's input at about `bytes`; returns the size of what the client reads: the
    // frames' JSON, the RTMP messages' AMF, the XML text.
    virtual qsizetype build(qsizetype bytes) = 0;
    // Takes the input built last through the client until it is shown: the timed part.
    virtual void feed() = 0;
    // Back to where `feed` started, untimed.
    virtual void reset() {}
    // The bare parse of the same bytes, the baseline of the run; false when the reader refuses
    // the input (past its limits), as the client then does.
    virtual bool bare() = 0;
};
