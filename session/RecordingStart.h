// How every host begins a recording: the seed, the system's language, the screen and every saved
// value, then the start line, so that a replay starts from the same world as the run it replays.
#pragma once

#include "engine/prefs/MemoryPreferences.h"
#include "engine/replay/Recorder.h"

namespace zorblent {

void BeginRecording(Recorder& recorder, int seed, PlatformLanguage language, int screenWidth, int screenHeight,
                    const MemoryPreferences& saved);

}  // namespace zorblent
