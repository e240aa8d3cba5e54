/*
 * Passes the recorder the run's starting conditions, each saved value as the int or float it
 * holds.
 */
#include "session/RecordingStart.h"

#include <variant>

namespace zorblent {

void BeginRecording(Recorder& recorder, int seed, PlatformLanguage language, int screenWidth, int screenHeight,
                    const MemoryPreferences& saved) {
    recorder.Seed(seed);
    recorder.SystemLanguage(language);
    recorder.Screen(screenWidth, screenHeight);
    for (const auto& [key, value] : saved.Values()) {
        if (const int* i = std::get_if<int>(&value)) {
            recorder.Pref(key, *i);
        } else {
            // Whatever isn't an int must be a float, as std::get throws for another type.
            recorder.Pref(key, std::get<float>(value));
        }
    }
    recorder.Start();
}

}  // namespace zorblent
