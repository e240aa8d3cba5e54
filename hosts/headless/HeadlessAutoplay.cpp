/*
 * Joins autoplay bots to the host, wrapping its touches afresh for each step.
 */
#include "hosts/headless/HeadlessAutoplay.h"

namespace zorblent {

void StepAutoplay(Autoplay& bot, HeadlessHost& host, float frameDelta) {
    HeadlessTouches touches(host);
    bot.Step(host.game(), touches, frameDelta);
}

void AttachAutoplay(AutoplayControl& bot, HeadlessHost& host) {
    // Both are captured by reference, so the bot must outlive the hook.
    host.beforeFrame = [&bot, &host] {
        HeadlessTouches touches(host);
        bot.Play(host.game(), touches);
    };
}

}  // namespace zorblent
