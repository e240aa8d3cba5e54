// The reader of the sim's scripts and recordings (recorded frames are script lines, with the audio's
// answers after "audio=") on any bytes: every line is read or refused with a message, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "devtools/ScriptParser.h"
#include "engine/replay/AudioJournal.h"
#include "hosts/headless/HeadlessPlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zorblent::SilentAudio silence;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        zorblent::ScriptLine parsed;
        std::string error;
        if (!zorblent::ParseScriptLine(line, zorblent::ScriptHost::Headless, &parsed, &error)) {
            if (error.empty()) std::abort();
            continue;
        }
        zorblent::AudioJournal journal(silence);
        if (journal.Pin(parsed.audioAnswers, &error)) journal.Unpin(&error);
    }
    return 0;
}
