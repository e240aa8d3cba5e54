// The audio's answers to the game, journaled so that a replay hears exactly what the recorded run
// heard. On a device the music's playback position, whether a source is still playing and whether a
// clip has finished loading in the background depend on the sound hardware and on threads, not on
// the game's input; a replay must not ask the device again but get the recorded answers back.
//
// The journal stands between the game and the real audio and passes every command on. While
// recording it notes every answer the audio gives (which sources exist, their clips, playing state,
// position, pitch, clip length and load state) and hands them to the Recorder, which writes them on
// the line of the step that asked them ("frame ... audio=p1,t0.51234"). On replay the runner pins
// the answers of each recorded step before running it; the game's questions are answered from them
// in order, and asking other questions than recorded is reported as a replay that went another way.
// Steps without pinned answers (lines added to a recording by hand) are answered by the audio behind.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay/AudioAnswer.h"
#include "platform/Audio.h"

namespace zorblent {

class AudioJournal final : public Audio {
public:
    explicit AudioJournal(Audio& inner);
    ~AudioJournal() override;

    // Only before the game has found its sources.
    void SetInner(Audio& inner);
    AudioSource* FindSource(std::string_view name) override;

    void SetRecording(bool recording) { m_recording = recording; }
    // Every answer from now on also goes to `tap` (null for none), recording or not.
    void SetAnswerTap(AudioAnswerTap* tap) { m_tap = tap; }
    // Appends " audio=..." with the answers given since the last call (nothing when there were none).
    void TakeAnswers(std::string& line);

    // The answers of the next step, as written after "audio="; false with a message when malformed.
    bool Pin(std::string_view answers, std::string* error);
    // The same from answers kept in binary (a round replay). The span must outlive the step.
    void Pin(std::span<const AudioAnswer> answers);
    // After the step: false with a message when the game asked other questions than those pinned.
    bool Unpin(std::string* error);

private:
    class Source;
    class Clip;

    // Asks the audio behind (unless answers are pinned) and notes the answer when recording.
    template <typename Live>
    float Ask(char kind, Live live);
    float Replayed(char kind);

    Audio* m_inner;
    std::vector<std::unique_ptr<Source>> m_sources;
    bool m_recording = false;
    AudioAnswerTap* m_tap = nullptr;
    std::string m_answers;  // while recording: the answers not yet taken, as text

    bool m_pinned = false;
    std::vector<AudioAnswer> m_pins;               // pinned from text
    std::span<const AudioAnswer> m_pinnedAnswers;  // what the step is answered from
    std::size_t m_nextPin = 0;
    int m_asked = 0;
    bool m_wentAnotherWay = false;
};

}  // namespace zorblent
