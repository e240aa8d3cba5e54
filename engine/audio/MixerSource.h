// One voice of the mixer: plays its clip from a position at a rate factor (the pitch), loops or
// stops at the end, and reports where the listener is in the clip.
//
// The heard position comes from anchors: each start, seek or pitch change records the output
// frame from which it takes effect, the clip position there and the rate. The device says which
// output frame is being heard; the position follows from the anchor in force at that frame. The
// anchor before it is kept, because for one device buffer after a change the listener still hears
// the audio rendered before it.
//
// Every member runs with the mixer's lock held: the game thread's calls take it, and the device
// thread's Mix runs inside the mixer's Render, which holds it.
#pragma once

#include <cstdint>

#include "platform/Audio.h"

namespace zorblent {

class Mixer;
class MixerClip;

class MixerSource final : public AudioSource {
public:
    MixerSource(Mixer& mixer, MixerClip* clip, bool loop, float volume);

    AudioClip* Clip() override;
    void Play() override;
    void Stop() override;
    void Pause() override;
    void UnPause() override;
    bool IsPlaying() const override;
    float Time() const override;
    void SetTime(float seconds) override;
    float Pitch() const override;
    void SetPitch(float pitch) override;
    void SetVolume(float gain) override;

    // The device thread's side, lock held: adds the next frames of output into an interleaved
    // stereo buffer.
    void Mix(float* out, int frames);

private:
    enum class State { Stopped, Playing, Paused };
    struct Anchor {
        std::int64_t outputFrame = 0;  // first output frame rendered from here
        double clipFrame = 0.0;        // clip position at that frame
        double rate = 1.0;             // clip frames per output frame
        bool valid = false;
    };

    void StartAt(double clipFrame, bool keepHeardTail);
    void TellStream(double clipFrame);
    template <class SlotOf>
    void MixFrom(const std::int16_t* left, const std::int16_t* right, const SlotOf& slotOf, float* out, int frames);
    void Reanchor();
    double HeardClipFrame() const;
    double ClipFrames() const;
    double WrapOrClamp(double clipFrame) const;

    Mixer& m_mixer;
    MixerClip* m_clip;
    bool m_loop;
    float m_volume;       // the scene's
    float m_gain = 1.0f;  // the player's
    State m_state = State::Stopped;
    float m_pitch = 1.0f;
    double m_readFrame = 0.0;  // next clip frame the mixer reads while playing
    double m_restFrame = 0.0;  // the position while stopped or paused
    Anchor m_anchor;
    Anchor m_previous;
};

}  // namespace zorblent
