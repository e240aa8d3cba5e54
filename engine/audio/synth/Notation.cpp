/*
 * Turns strings of note names or drum marks into lists of timed events, and merges such lists at
 * an offset. Both parsers walk the text once with a step counter that starts at firstStep and
 * moves on for each token or mark but not for bar lines or blanks, so timing comes from position
 * alone. ParseMelody hands its note tokens to ParsePitch, whose exception passes straight through.
 */
#include "engine/audio/synth/Notation.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace zorblent::synth {

float ParsePitch(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    std::size_t i = 0;
    if (name.empty() || name[0] < 'a' || name[0] > 'g')
        throw std::invalid_argument("not a note: '" + std::string(name) + "'");
    int semitone = kSemitone[name[i++] - 'a'];
    // In "bb3" the first b gives 11, the second is a flat because more follows it, and the 3 makes
    // 12 * 4 + 10 = 58.
    if (i < name.size() && name[i] == '#')
        ++semitone, ++i;
    else if (i < name.size() && name[i] == 'b' && i + 1 < name.size())
        --semitone, ++i;
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        throw std::invalid_argument("not a note: '" + std::string(name) + "'");
    const int octave = name[i] - '0';
    return static_cast<float>(12 * (octave + 1) + semitone);
}

std::vector<NoteEvent> ParseMelody(std::string_view text, int firstStep) {
    std::vector<NoteEvent> notes;
    int step = firstStep;
    bool holding = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '|') ++end;
        const std::string_view token = text.substr(i, end - i);
        if (token == "-") {
            // After a rest, or before the first note, a hold lengthens nothing but still takes its
            // step: "a4 - . -" is one note of length 2 over four steps.
            if (holding) ++notes.back().length;
        } else if (token == ".") {
            holding = false;
        } else {
            notes.push_back({step, 1, ParsePitch(token), 1.0f});
            holding = true;
        }
        ++step;
        i = end;
    }
    return notes;
}

std::vector<NoteEvent> ParseHits(std::string_view text, int firstStep) {
    std::vector<NoteEvent> hits;
    int step = firstStep;
    for (const char c : text) {
        if (c == ' ' || c == '|' || c == '\n') continue;
        if (c == 'x' || c == 'X')
            hits.push_back({step, 1, 0.0f, c == 'X' ? 1.0f : 0.7f});
        else if (c != '.')
            throw std::invalid_argument(std::string("not a drum hit: '") + c + "'");
        ++step;
    }
    return hits;
}

void Append(std::vector<NoteEvent>& line, const std::vector<NoteEvent>& notes, int stepOffset, float transpose,
            float velocity) {
    // Changes a copy of each note, so the same phrase can be appended again elsewhere.
    for (NoteEvent n : notes) {
        n.step += stepOffset;
        n.pitch += transpose;
        n.velocity *= velocity;
        line.push_back(n);
    }
}

}  // namespace zorblent::synth
