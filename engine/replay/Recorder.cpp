/*
 * Builds the recording one line at a time: each event calls Begin, which writes the line before it
 * and starts a new one in m_line, and the method then appends its values. The line stays pending
 * until the next Begin or Finish, so that the audio answers given while the game acts on the event
 * can still join it.
 */
#include "engine/replay/Recorder.h"

#include "engine/base/NumberText.h"
#include "engine/replay/FrameInputText.h"

namespace zorblent {

Recorder::Recorder(std::ostream& out) : m_out(out) {
    m_line.reserve(512);
    m_out << "# zorblent recording 1\n";
}

Recorder::~Recorder() {
    Finish();
}

void Recorder::SetAudioJournal(AudioJournal* journal) {
    m_journal = journal;
    // The setter only ever switches the journal on; passing null later leaves the old journal
    // recording.
    if (m_journal != nullptr) m_journal->SetRecording(true);
}

void Recorder::WritePending() {
    if (!m_pending) return;
    // The answers are taken at the last moment, just before the newline, so they end up on the
    // line of the step that caused them.
    if (m_journal != nullptr) m_journal->TakeAnswers(m_line);
    m_line += '\n';
    m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    // Clearing the flag lets Finish run twice, by hand and again from the destructor, without
    // repeating the last line.
    m_pending = false;
}

void Recorder::Begin(std::string_view words) {
    WritePending();
    m_line.assign(words.data(), words.size());
    m_pending = true;
}

void Recorder::Finish() {
    WritePending();
    m_out.flush();
}

void Recorder::Seed(int seed) {
    Begin("seed ");
    AppendNumber(m_line, static_cast<std::int64_t>(seed));
}

void Recorder::SystemLanguage(PlatformLanguage language) {
    Begin("system-language ");
    AppendNumber(m_line, static_cast<std::int64_t>(language));
}

void Recorder::Screen(int width, int height) {
    Begin("screen ");
    AppendNumber(m_line, static_cast<std::int64_t>(width));
    m_line += ' ';
    AppendNumber(m_line, static_cast<std::int64_t>(height));
}

void Recorder::Pref(std::string_view key, int value) {
    Begin("pref int ");
    m_line += key;
    m_line += ' ';
    AppendNumber(m_line, static_cast<std::int64_t>(value));
}

void Recorder::Pref(std::string_view key, float value) {
    Begin("pref float ");
    m_line += key;
    m_line += ' ';
    AppendNumber(m_line, value);
}

void Recorder::Start() {
    Begin("start");
}

void Recorder::Frame(const FrameInput& input) {
    Begin("frame ");
    AppendFrameInput(m_line, input);
}

void Recorder::Press(std::string_view handlerName) {
    Begin("press ");
    m_line += handlerName;
}

void Recorder::AppPause(bool paused) {
    Begin(paused ? "app pause" : "app resume");
    // A pause is when a phone may end the app: keep what was recorded up to here.
    m_out.flush();
}

void Recorder::SignIn(SignInOutcome outcome) {
    Begin(outcome == SignInOutcome::SignedIn   ? "signin ok"
          : outcome == SignInOutcome::NoAnswer ? "signin fail unanswered"
                                               : "signin fail");
}

void Recorder::ServiceAnswer(std::string_view words) {
    Begin("services answer ");
    m_line += words;
}

void Recorder::SignOut() {
    Begin("services signout");
}

void Recorder::Hold(std::string_view element, bool down) {
    Begin(down ? "hold " : "release ");
    m_line += element;
}

}  // namespace zorblent
