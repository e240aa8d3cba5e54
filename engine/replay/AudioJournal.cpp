/*
 * Wraps the audio's sources and clips so that each question the game asks passes through Ask,
 * while commands such as Play go straight to the wrapped source. Ask takes the value from the live
 * audio or, between Pin and Unpin, from the pinned answers, then passes it to the tap and the
 * recording text. Answers carry no source name, only a letter, so a replay depends on the
 * questions coming in the recorded order.
 */
#include "engine/replay/AudioJournal.h"

#include "engine/base/NumberText.h"

namespace zorblent {

namespace {

// What the game asks, as the letters of the journal.
constexpr char kFound = 'f';
// These letters are written into recordings, so changing one makes existing recordings unreadable
// or misread.
constexpr char kHasClip = 'c';
constexpr char kPlaying = 'p';
constexpr char kTime = 't';
constexpr char kPitch = 'i';
constexpr char kLength = 'l';
constexpr char kLoadState = 's';

}  // namespace

// Pin refuses a token whose letter is not listed here, so a new kind of question has to be added
// here as well.
bool IsAudioAnswerKind(char c) {
    return c == kFound || c == kHasClip || c == kPlaying || c == kTime || c == kPitch || c == kLength ||
           c == kLoadState;
}

namespace {

float Flag(bool b) {
    return b ? 1.0f : 0.0f;
}

}  // namespace

// Holds the source rather than its clip and looks the clip up on each call, so it follows a change
// of clip and copes with there being none.
class AudioJournal::Clip final : public AudioClip {
public:
    Clip(AudioJournal& journal, AudioSource* innerSource) : m_journal(journal), m_innerSource(innerSource) {}

    float Length() const override {
        return m_journal.Ask(kLength, [&] { return Inner() != nullptr ? Inner()->Length() : 0.0f; });
    }
    AudioDataLoadState LoadState() const override {
        const float state = m_journal.Ask(kLoadState, [&] {
            return static_cast<float>(Inner() != nullptr ? Inner()->LoadState() : AudioDataLoadState::Unloaded);
        });
        return static_cast<AudioDataLoadState>(static_cast<int>(state));
    }
    void LoadAudioData() override {
        if (AudioClip* clip = Inner()) clip->LoadAudioData();
    }
    void UnloadAudioData() override {
        if (AudioClip* clip = Inner()) clip->UnloadAudioData();
    }

private:
    // Goes to the wrapped source directly, not through Ask, so that this lookup leaves no answer
    // of its own in the journal.
    AudioClip* Inner() const { return m_innerSource != nullptr ? m_innerSource->Clip() : nullptr; }

    AudioJournal& m_journal;
    AudioSource* m_innerSource;
};

class AudioJournal::Source final : public AudioSource {
public:
    Source(AudioJournal& journal, std::string name, AudioSource* inner)
        : m_journal(journal), m_name(std::move(name)), m_inner(inner), m_clip(journal, inner) {}

    AudioClip* Clip() override {
        // The answer alone decides, not the wrapped source. In a replay the game can therefore get
        // a clip that the audio behind lacks; its length and load state then come from the pinned
        // answers too.
        const bool has =
            m_journal.Ask(kHasClip, [&] { return Flag(m_inner != nullptr && m_inner->Clip() != nullptr); });
        return has ? &m_clip : nullptr;
    }
    void Play() override {
        if (m_inner != nullptr) m_inner->Play();
    }
    void Stop() override {
        if (m_inner != nullptr) m_inner->Stop();
    }
    void Pause() override {
        if (m_inner != nullptr) m_inner->Pause();
    }
    void UnPause() override {
        if (m_inner != nullptr) m_inner->UnPause();
    }
    bool IsPlaying() const override {
        return m_journal.Ask(kPlaying, [&] { return Flag(m_inner != nullptr && m_inner->IsPlaying()); }) != 0.0f;
    }
    float Time() const override {
        return m_journal.Ask(kTime, [&] { return m_inner != nullptr ? m_inner->Time() : 0.0f; });
    }
    void SetTime(float seconds) override {
        if (m_inner != nullptr) m_inner->SetTime(seconds);
    }
    float Pitch() const override {
        // Without a source behind it the pitch reads 1, normal speed, where the other numbers read
        // 0.
        return m_journal.Ask(kPitch, [&] { return m_inner != nullptr ? m_inner->Pitch() : 1.0f; });
    }
    void SetPitch(float pitch) override {
        if (m_inner != nullptr) m_inner->SetPitch(pitch);
    }
    void SetVolume(float gain) override {
        if (m_inner != nullptr) m_inner->SetVolume(gain);
    }
    const std::string& Name() const { return m_name; }

private:
    AudioJournal& m_journal;
    std::string m_name;
    AudioSource* m_inner;
    AudioJournal::Clip m_clip;
};

AudioJournal::AudioJournal(Audio& inner) : m_inner(&inner) {
    m_answers.reserve(256);
}

AudioJournal::~AudioJournal() = default;

void AudioJournal::SetInner(Audio& inner) {
    m_inner = &inner;
    // Destroys the wrappers, so pointers returned earlier by FindSource become invalid.
    m_sources.clear();
}

AudioSource* AudioJournal::FindSource(std::string_view name) {
    AudioSource* inner = nullptr;
    // Asked on every call, even for a name that already has a wrapper, so the number of recorded
    // answers matches the number of calls. With answers pinned the lambda does not run and `inner`
    // stays null.
    const bool found = Ask(kFound, [&] {
                           inner = m_inner->FindSource(name);
                           return Flag(inner != nullptr);
                       }) != 0.0f;
    if (!found) return nullptr;
    for (const auto& s : m_sources)
        if (s->Name() == name) return s.get();
    if (inner == nullptr) inner = m_inner->FindSource(name);  // replayed: the audio behind may lack it
    // Each wrapper is allocated on its own, so the pointer given to the game survives growth of
    // the vector.
    m_sources.push_back(std::make_unique<Source>(*this, std::string(name), inner));
    return m_sources.back().get();
}

template <typename Live>
float AudioJournal::Ask(char kind, Live live) {
    // The live audio is not questioned at all while answers are pinned. Tap and recording below
    // receive replayed values just like live ones.
    const float value = m_pinned ? Replayed(kind) : live();
    if (m_tap != nullptr) m_tap->OnAnswer({kind, value});
    if (m_recording) {
        m_answers += kind;
        AppendNumber(m_answers, value);
        m_answers += ',';
    }
    return value;
}

float AudioJournal::Replayed(char kind) {
    ++m_asked;
    // A mismatch answers 0 and leaves the pin in place for the next question. With "p1,t0.5"
    // pinned, asking t first gives 0, and asking p afterwards still gives 1. The flag stays set
    // until the next Pin, so the step is reported even if the later questions fit.
    if (m_nextPin >= m_pinnedAnswers.size() || m_pinnedAnswers[m_nextPin].kind != kind) {
        m_wentAnotherWay = true;
        return 0.0f;
    }
    return m_pinnedAnswers[m_nextPin++].value;
}

void AudioJournal::TakeAnswers(std::string& line) {
    if (m_answers.empty()) return;
    m_answers.pop_back();  // the last comma
    line += " audio=";
    line += m_answers;
    m_answers.clear();
}

bool AudioJournal::Pin(std::string_view answers, std::string* error) {
    m_pins.clear();
    while (!answers.empty()) {
        const std::size_t comma = answers.find(',');
        const std::string_view token = answers.substr(0, comma);
        AudioAnswer answer;
        // The test for an empty token must come first, as front() needs a character. "t0.5" splits
        // into the letter t and the number 0.5.
        if (token.empty() || !IsAudioAnswerKind(token.front()) || !ParseNumber(token.substr(1), &answer.value)) {
            *error = "bad audio answer '" + std::string(token) + "'";
            return false;
        }
        answer.kind = token.front();
        m_pins.push_back(answer);
        if (comma == std::string_view::npos) break;
        answers.remove_prefix(comma + 1);
    }
    // The span points into m_pins, which must therefore stay unchanged until Unpin. An empty text
    // pins zero answers, so that a single question already counts as a mismatch.
    Pin(std::span<const AudioAnswer>(m_pins));
    return true;
}

void AudioJournal::Pin(std::span<const AudioAnswer> answers) {
    m_pinnedAnswers = answers;
    m_pinned = true;
    m_nextPin = 0;
    m_asked = 0;
    m_wentAnotherWay = false;
}

bool AudioJournal::Unpin(std::string* error) {
    // Leftover pins count as a difference too: with three answers recorded and two asked in the
    // right order, no question failed but the step still does not match.
    const bool same = !m_wentAnotherWay && m_nextPin == m_pinnedAnswers.size();
    if (!same) {
        *error = "the replay went another way here: the recording holds " + std::to_string(m_pinnedAnswers.size()) +
                 " answers of the audio for this step, the game asked " + std::to_string(m_asked) +
                 " questions and they did not match";
    }
    // Pinning ends whether or not the step matched, and later questions go to the live audio
    // again.
    m_pinned = false;
    m_pins.clear();
    m_pinnedAnswers = {};
    return same;
}

}  // namespace zorblent
