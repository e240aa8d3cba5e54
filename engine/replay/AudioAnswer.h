// One answer of the audio to the game: what was asked (a letter) and the value, numbers and flags
// alike. The journal writes them into text recordings and hands them to a tap, which is how a round
// replay keeps them in binary.
#pragma once

namespace zorblent {

struct AudioAnswer {
    char kind = 0;
    float value = 0.0f;

    friend bool operator==(AudioAnswer, AudioAnswer) = default;
};

// The letters of the questions the game asks its audio.
bool IsAudioAnswerKind(char kind);

// Hears every answer the journal gives, as it gives it.
class AudioAnswerTap {
public:
    virtual ~AudioAnswerTap() = default;
    virtual void OnAnswer(AudioAnswer answer) = 0;
};

}  // namespace zorblent
