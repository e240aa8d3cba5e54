// Recording a run must not make the frame allocate: a phone records as it plays. This binary
// counts every allocation to show that a recorded frame, its audio answers included, makes none
// once the recorder's buffers have grown to the largest line.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/replay/AudioJournal.h"
#include "engine/replay/Recorder.h"
#include "tests/sim/DiscardStream.h"
#include "tests/sim/FakeAudio.h"
#include "tests/support/AllocationCounter.h"

namespace zorblent {
namespace {

// A busy frame: every key, ten fingers, and the music asked about as a round asks.
FrameInput BusyFrame(int n) {
    FrameInput input;
    input.unscaledDeltaTime = 1.0f / 59.7f;
    input.realTimeSinceStartup = 1000.0 + n / 61.0;
    input.tickCount = 1000000u + static_cast<std::uint32_t>(n);
    input.keysHeld = input.keysDown = (1u << static_cast<unsigned>(Key::Count)) - 1u;
    for (int finger = 0; finger < FrameInput::kMaxTouches; ++finger) {
        input.AddTouch({finger, {1079.123f - static_cast<float>(n), 1919.456f}, TouchPhase::Moved});
    }
    return input;
}

void RecordFrame(Recorder& recorder, AudioSource& music, int n) {
    recorder.Frame(BusyFrame(n));
    for (int question = 0; question < 6; ++question) {
        music.IsPlaying();
        music.Time();
        music.Clip()->LoadState();
    }
}

TEST(RecordingAllocation, ARecordedFrameAllocatesNothing) {
    FakeAudio device;
    AudioJournal journal(device);
    DiscardStream out;
    Recorder recorder(out);
    recorder.SetAudioJournal(&journal);
    recorder.Start();
    AudioSource* music = journal.FindSource("musicEasy");
    ASSERT_NE(music, nullptr);
    for (int n = 0; n < 10; ++n) RecordFrame(recorder, *music, n);

    const std::int64_t before = alloc::Allocations();
    for (int n = 10; n < 1010; ++n) RecordFrame(recorder, *music, n);
    EXPECT_EQ(alloc::Allocations() - before, 0);
    recorder.Finish();
    EXPECT_GT(out.Written(), 1000 * 400) << "the frames were written";
}

}  // namespace
}  // namespace zorblent
