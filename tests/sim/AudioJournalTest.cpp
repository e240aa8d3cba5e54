/*
 * Checks that the audio answers heard in one run can be fed back later in place of a device. A
 * journal wraps an audio and, while recording, notes what its questions returned; Pin gives it
 * such a list to answer from, and Unpin reports whether the questions asked matched that list.
 * Listen asks a fixed set of questions, so its result and its recorded line can be compared
 * between journals.
 */
#include <gtest/gtest.h>

#include "engine/replay/AudioJournal.h"
#include "hosts/headless/HeadlessPlatform.h"
#include "tests/sim/FakeAudio.h"

namespace zorblent {
namespace {

// The questions the game asks of its music in a frame, and what it heard.
struct Heard {
    bool found = false;
    bool playing = false;
    float time = 0.0f;
    float length = 0.0f;
    AudioDataLoadState loadState = AudioDataLoadState::Unloaded;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// Asks seven questions in a fixed order when the music is found: source, playing, time twice,
// clip, length, load state. Play is a command and leaves no answer. Changing the order or number
// of calls here changes the strings the tests below need.
Heard Listen(Audio& audio) {
    Heard heard;
    AudioSource* music = audio.FindSource("musicEasy");
    heard.found = music != nullptr;
    if (music == nullptr) return heard;
    music->Play();
    heard.playing = music->IsPlaying();
    heard.time = music->Time() + music->Time();
    if (AudioClip* clip = music->Clip()) {
        heard.length = clip->Length();
        heard.loadState = clip->LoadState();
    }
    return heard;
}

TEST(AudioJournal, AReplayHearsWhatTheRecordingHeardWithoutTheDevice) {
    FakeAudio device;
    AudioJournal recording(device);
    recording.SetRecording(true);
    const Heard live = Listen(recording);
    EXPECT_TRUE(live.found);
    EXPECT_EQ(device.source("musicEasy").plays, 1) << "commands reach the audio behind";
    std::string line = "frame dt=0.1";
    recording.TakeAnswers(line);
    EXPECT_EQ(line, "frame dt=0.1 audio=f1,p1,t0.0171234,t0.0342468,c1,l32,s1");
    std::string again;
    recording.TakeAnswers(again);
    EXPECT_EQ(again, "") << "answers are handed over once";

    SilentAudio silent;
    AudioJournal replay(silent);
    std::string error;
    // The + 6 skips the characters of "audio=", so Pin gets just the comma-separated answers.
    ASSERT_TRUE(replay.Pin(line.substr(line.find("audio=") + 6), &error)) << error;
    EXPECT_EQ(Listen(replay), live);
    EXPECT_TRUE(replay.Unpin(&error)) << error;
}

TEST(AudioJournal, AReplayThatAsksOtherQuestionsIsReported) {
    SilentAudio silent;
    AudioJournal replay(silent);
    std::string error;
    struct Case {
        const char* answers;
        bool same;
    };
    const Case cases[] = {
        {"f1,p1,t0.5,t0.5,c1,l32,s2", true},
        {"f1,p1,t0.5,t0.5,c1,l32", false},        // the game asked one question more
        {"f1,p1,t0.5,t0.5,c1,l32,s2,p0", false},  // one less
        {"f1,p1,t0.5,p1,c1,l32,s2", false},       // another question
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(replay.Pin(c.answers, &error)) << error;
        Listen(replay);
        EXPECT_EQ(replay.Unpin(&error), c.same) << c.answers;
    }
    // error still holds the text of the last case, where the list offers p1 but the second Time
    // question is asked.
    EXPECT_NE(error.find("the replay went another way here"), std::string::npos) << error;
    EXPECT_FALSE(replay.Pin("f1,x2", &error));
    EXPECT_EQ(error, "bad audio answer 'x2'");
    EXPECT_FALSE(replay.Pin("f1,t", &error));
}

TEST(AudioJournal, UnpinnedStepsAskTheAudioBehind) {
    FakeAudio device;
    AudioJournal journal(device);
    std::string error;
    ASSERT_TRUE(journal.Pin("f0", &error));
    EXPECT_EQ(journal.FindSource("musicEasy"), nullptr) << "the recording said there was no music";
    EXPECT_TRUE(journal.Unpin(&error)) << error;
    EXPECT_NE(journal.FindSource("musicEasy"), nullptr);
}

}  // namespace
}  // namespace zorblent
