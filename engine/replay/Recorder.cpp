#include "engine/replay/Recorder.h"

#include "engine/replay/FrameInputText.h"
#include "engine/replay/NumberText.h"

namespace zorblent {

Recorder::Recorder(std::ostream& out) : m_out(out) {
    m_line.reserve(512);
    m_out << "# zorblent recording 1\n";
}

void Recorder::Write() {
    m_line += '\n';
    m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    m_line.clear();
}

void Recorder::Seed(int seed) {
    m_line = "seed ";
    AppendNumber(m_line, static_cast<std::int64_t>(seed));
    Write();
}

void Recorder::SystemLanguage(int platformLanguage) {
    m_line = "system-language ";
    AppendNumber(m_line, static_cast<std::int64_t>(platformLanguage));
    Write();
}

void Recorder::Screen(int width, int height) {
    m_line = "screen ";
    AppendNumber(m_line, static_cast<std::int64_t>(width));
    m_line += ' ';
    AppendNumber(m_line, static_cast<std::int64_t>(height));
    Write();
}

void Recorder::Pref(std::string_view key, int value) {
    m_line = "pref int ";
    m_line += key;
    m_line += ' ';
    AppendNumber(m_line, static_cast<std::int64_t>(value));
    Write();
}

void Recorder::Pref(std::string_view key, float value) {
    m_line = "pref float ";
    m_line += key;
    m_line += ' ';
    AppendNumber(m_line, value);
    Write();
}

void Recorder::Start() {
    m_line = "start";
    Write();
    m_out.flush();
}

void Recorder::Frame(const FrameInput& input) {
    m_line = "frame ";
    AppendFrameInput(m_line, input);
    Write();
}

void Recorder::Press(std::string_view handlerName) {
    m_line = "press ";
    m_line += handlerName;
    Write();
}

void Recorder::AppPause(bool paused) {
    m_line = paused ? "app pause" : "app resume";
    Write();
    // A pause is when a phone may end the app: keep what was recorded so far.
    m_out.flush();
}

void Recorder::SignIn(bool success) {
    m_line = success ? "signin ok" : "signin fail";
    Write();
}

}  // namespace zorblent
