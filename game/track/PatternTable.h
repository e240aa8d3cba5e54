// The catalogue of 28 patterns that every track is laid from.
//
// A pattern is 32 steps long, one step per sixteenth note, so it spans eight beats. Row 0 (Shape)
// holds, per step, 0 for nothing or the side count 3..7 of the shape that flies in on that step.
// Row 1 (Reward) is 0 everywhere except on the pattern's last shape, where it holds the pattern's
// base coin reward 1..6; pattern 0 is empty and pays nothing. Track generation copies patterns end
// to end and draws random ones from a prefix 1..N of the table, N growing with the level, so later
// rows are harder and pay more. Most patterns come in pairs sharing one rhythm.
//
// The table is written below as text, one line per pattern: a dot is an empty step, a digit a
// shape with that many sides, in four groups of eight steps; then the step and the value of the
// reward. It is turned into the [pattern][row][step] integer table at compile time, and a line
// that is not well formed stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zorblent {

inline constexpr int kPatternCount = 28;
inline constexpr int kPatternRowCount = 2;
inline constexpr int kPatternLength = 32;  // steps; also the size of a track's colour block

enum class PatternRow { Shape, Reward };

// Patterns with a fixed place in a track's layout.
inline constexpr int kNoPattern = -1;
inline constexpr int kEmptyPattern = 0;          // lead-in of every round, and before each transition
inline constexpr int kTutorialFirstPattern = 4;  // the tutorial teaches with these two, in this order
inline constexpr int kTutorialSecondPattern = 1;
inline constexpr int kFirstHexagonsPattern = 8;  // opens the second stage; first-stage transition
inline constexpr int kThirdStageOpeningPattern = 13;
inline constexpr int kFirstSevenSidedPattern = 21;  // opens the fifth stage; transition of the others
inline constexpr int kTwoTrianglesPattern = 1;      // the developers' easy mode plays only this one

namespace pattern_table_detail {

inline constexpr int kNoReward = -1;

struct PatternLine {
    std::string_view shapes;  // 32 steps in four groups of eight, groups separated by one space
    int rewardStep;           // kNoReward when the pattern pays nothing
    int reward;
};

// clang-format off
inline constexpr std::array<PatternLine, kPatternCount> kLines = {{
    //  steps 0-7 8-15     16-23    24-31  reward: step, value  // pattern
    {"........ ........ ........ ........", kNoReward, 0},  //  0 empty
    {"3....... ........ 3....... ........", 16, 1},         //  1
    {"4....... ........ 4....... ........", 16, 1},         //  2
    {"5....... ........ 4....... ........", 16, 1},         //  3
    {"333..... 444..... 555..... 444.....", 26, 2},         //  4
    {"555..... 444..... 333..... 444.....", 26, 2},         //  5
    {"3....... 4....... 3....... 4.......", 24, 2},         //  6
    {"5....... 4....... 5....... 4.......", 24, 2},         //  7
    {"6....... ........ 6....... ........", 16, 1},         //  8 first hexagons
    {"33..44.. 33..44.. 33..44.. 55......", 25, 3},         //  9
    {"66..55.. 66..55.. 66..55.. 44......", 25, 3},         // 10
    {"3...4... 5...6... 5...4... 3.......", 24, 3},         // 11
    {"6...5... 4...3... 4...5... 6.......", 24, 3},         // 12
    {"3456.... ........ 6543.... ........", 19, 4},         // 13
    {"6543.... ........ 3456.... ........", 19, 4},         // 14
    {"4.4..... 6.6..... 3.3..... 5.5.....", 26, 4},         // 15
    {"5.5..... 3.3..... 6.6..... 4.4.....", 26, 4},         // 16
    {"44..55.. 44..55.. 44..55.. 66......", 25, 5},         // 17
    {"55..44.. 55..44.. 55..44.. 33......", 25, 5},         // 18
    {"44444... 6.....3. ....5... ..4.....", 26, 5},         // 19
    {"55555... 3.....6. ....4... ..5.....", 26, 5},         // 20
    {"7....... ........ 7....... ........", 16, 1},         // 21 first seven-sided shapes
    {"34567... 6...5... 4...3... ........", 20, 6},         // 22
    {"76543... 4...5... 6...7... ........", 20, 6},         // 23
    {"5.5..... 7.7..... 4.4..... 6.6.....", 26, 6},         // 24
    {"6.6..... 4.4..... 7.7..... 5.5.....", 26, 6},         // 25
    {"........ ....3456 76543... ........", 20, 6},         // 26
    {"........ ....7654 34567... ........", 20, 6},         // 27
}};
// clang-format on

using Table = std::array<std::array<std::array<int, kPatternLength>, kPatternRowCount>, kPatternCount>;

// Reached only for a malformed line; being no constant expression, it stops the build.
inline void MalformedPatternLine() {}

consteval std::array<int, kPatternLength> ParseShapes(std::string_view text) {
    constexpr int kGroup = 8;
    std::array<int, kPatternLength> steps{};
    if (text.size() != kPatternLength + kPatternLength / kGroup - 1) MalformedPatternLine();
    std::size_t at = 0;
    for (int step = 0; step < kPatternLength; ++step) {
        if (step > 0 && step % kGroup == 0 && text[at++] != ' ') MalformedPatternLine();
        const char c = text[at++];
        if (c == '.')
            steps[static_cast<std::size_t>(step)] = 0;
        else if (c >= '3' && c <= '7')
            steps[static_cast<std::size_t>(step)] = c - '0';
        else
            MalformedPatternLine();
    }
    return steps;
}

consteval Table Build() {
    Table table{};
    for (std::size_t p = 0; p < kLines.size(); ++p) {
        const PatternLine& line = kLines[p];
        table[p][static_cast<std::size_t>(PatternRow::Shape)] = ParseShapes(line.shapes);
        if (line.rewardStep == kNoReward) continue;
        if (line.rewardStep < 0 || line.rewardStep >= kPatternLength) MalformedPatternLine();
        table[p][static_cast<std::size_t>(PatternRow::Reward)][static_cast<std::size_t>(line.rewardStep)] = line.reward;
    }
    return table;
}

inline constexpr Table kTable = Build();

}  // namespace pattern_table_detail

// Read access to the table. Indices must lie within the table's sizes.
constexpr int PatternCell(int pattern, PatternRow row, int step) {
    return pattern_table_detail::kTable[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(row)]
                                       [static_cast<std::size_t>(step)];
}
constexpr int PatternShape(int pattern, int step) {
    return PatternCell(pattern, PatternRow::Shape, step);
}
constexpr int PatternReward(int pattern, int step) {
    return PatternCell(pattern, PatternRow::Reward, step);
}

}  // namespace zorblent
