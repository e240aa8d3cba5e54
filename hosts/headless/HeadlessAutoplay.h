// The autoplayer on the headless host: its fingers are the host's touches.
#pragma once

#include "devtools/Autoplay.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {

class HeadlessTouches : public AutoplayTouches {
public:
    explicit HeadlessTouches(HeadlessHost& host) : m_host(host) {}
    void TouchBegin(int finger, float x, float y) override { m_host.TouchBegin(finger, x, y); }
    void TouchEnd(int finger) override { m_host.TouchEnd(finger); }

private:
    HeadlessHost& m_host;
};

// Decides and applies this frame's touches: call it before each host.Frame(delta), with the same delta.
void StepAutoplay(Autoplay& bot, HeadlessHost& host, float frameDelta = HeadlessHost::kDefaultDelta);

// From now on `bot` plays before every scripted frame of `host` (through its beforeFrame hook), so
// its touches are recorded like a player's.
void AttachAutoplay(AutoplayControl& bot, HeadlessHost& host);

}  // namespace zorblent
