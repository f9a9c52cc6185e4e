#pragma once

#include "RtmpServiceCase.h"

// Calls of the loudspeaker service through the loudspeaker channel's own RTMP connection and the
// channel into one of what shows its lines: the message ticker over the screen, halfway across,
// or the loudspeaker page, or the page with the boxes that ask about invitations. Its marker is
// an ordinary loudspeaker line.
class LoudspeakerCase : public RtmpServiceCase {
public:
    enum class Shown { Ticker, Page, Invitations };
    LoudspeakerCase(Shown shown, Build build);

    void reset() override;
    bool addMarker() override;

private:
    void open() override;
};
