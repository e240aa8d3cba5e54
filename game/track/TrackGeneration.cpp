// A stage's track: 8192 steps laid from the pattern table in one go, with the stage's tempo.
//
// A round's track opens with an empty pattern (plus the tutorial's patterns on a first visit and
// the stage's own opening pattern), then draws random patterns from a pool that widens by one
// level for about every minute of music. When the widening first brings hexagons (first stage) or
// seven-sided shapes (every stage but the last), an empty pattern and a pattern of only that shape
// come first, so the new shape is introduced before the random pool may throw it. Menu tracks are
// the same without the opening and the transitions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "game/Game.h"
#include "game/track/PatternTable.h"

namespace zorblent {
namespace {

constexpr std::array<float, kDifficultyCount> kStageBPM = {
    Game::kMusicBPMEasy, Game::kMusicBPMMedium, Game::kMusicBPMHard, Game::kMusicBPMInsane, Game::kMusicBPMLudicrous};

// The pattern that follows the empty lead-in of a round, per stage.
constexpr std::array<int, kDifficultyCount> kStageOpening = {
    kNoPattern, kFirstHexagonsPattern, kThirdStageOpeningPattern, kNoPattern, kFirstSevenSidedPattern};

// Exclusive upper end of the random draw at each level. Level 5 lies above the last stage and is
// reached only by the ramp.
constexpr std::array<int, 6> kPoolBoundByLevel = {8, 13, 17, 21, 24, 28};
constexpr int kMaxLevel = static_cast<int>(kPoolBoundByLevel.size()) - 1;

constexpr int kSixteenthsPerBeat = 4;
constexpr int kBeatsPerPattern = kPatternLength / kSixteenthsPerBeat;
constexpr float kSecondsPerRamp = 60.0f;

// Whole patterns filling one minute of music, rounded up: how many patterns a level lasts.
int RampPeriodPatterns(float beatTime) {
    return static_cast<int>(std::ceil(kSecondsPerRamp / (beatTime * static_cast<float>(kBeatsPerPattern))));
}

void SetStageTempo(Game& game, Difficulty difficulty) {
    game.m_musicBPM = kStageBPM[static_cast<std::size_t>(difficulty)];
    game.m_musicBeatTime = 60.0f / game.m_musicBPM;
    game.m_musicSixteenthTime = game.m_musicBeatTime * 0.25f;
    game.m_musicMeasureTime = game.m_musicBeatTime * 4.0f;
    game.m_cameraSizeLerpTime = game.m_musicBeatTime;
}

// Sized once; a vector of the right size is kept, so regenerating never allocates.
void EnsureTrackArray(std::vector<int>& steps) {
    if (steps.size() != static_cast<std::size_t>(Game::m_trackLength))
        steps.assign(static_cast<std::size_t>(Game::m_trackLength), 0);
}

// The write position of one generation, and the copy that advances it.
struct TrackWriter {
    Game& game;
    int shapeCount = 0;
    int offset = 0;
    int patternLength = kPatternLength;

    void Copy(int pattern) { game.CopyPatternIntoTrack(shapeCount, offset, patternLength, pattern); }
};

void LayRoundOpening(TrackWriter& writer, Difficulty difficulty) {
    const bool tutorial = writer.game.NeedsTutorial(difficulty);
    writer.Copy(kEmptyPattern);
    if (tutorial) {
        writer.Copy(kEmptyPattern);
        writer.Copy(kEmptyPattern);
        writer.Copy(kTutorialFirstPattern);
        writer.Copy(kTutorialSecondPattern);
    }
    const int opening = kStageOpening[static_cast<std::size_t>(difficulty)];
    if (opening != kNoPattern) writer.Copy(opening);
}

// A level that brings a new side count is announced by a pattern of only that shape.
void LayTransition(TrackWriter& writer, Difficulty difficulty, int newLevel) {
    constexpr int kHexagonLevel = 1;
    constexpr int kSevenSidedLevel = 4;
    int introduction = kNoPattern;
    if (difficulty == Difficulty::Easy && newLevel == kHexagonLevel)
        introduction = kFirstHexagonsPattern;
    else if (difficulty != Difficulty::Ludicrous && newLevel == kSevenSidedLevel)
        introduction = kFirstSevenSidedPattern;
    if (introduction == kNoPattern) return;
    writer.Copy(kEmptyPattern);
    writer.Copy(introduction);
}

float PlayerSidesMaxFor(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return Game::m_playerSidesMaxEasy;
        case Difficulty::Ludicrous:
            return Game::m_playerSidesMaxLudicrous;
        default:
            return Game::m_playerSidesMaxNormal;
    }
}

}  // namespace

bool Game::NeedsTutorial(Difficulty difficulty) const {
    return difficulty == Difficulty::Easy && m_bestTime[0] == 0.0f;
}

void Game::CopyPatternIntoTrack(int& trackShapeCount, int& trackOffset, int patternLength, int pattern) {
    // The arrays all have the track's length once created; a pattern running past the end is cut.
    const int trackEnd = static_cast<int>(m_track.size());
    const int steps = std::min(patternLength, kPatternLength);
    for (int s = 0; s < steps; ++s) {
        if (trackOffset < 0 || trackOffset >= trackEnd) continue;
        const auto at = static_cast<std::size_t>(trackOffset);
        m_track[at] = PatternShape(pattern, s);
        m_trackReward[at] = PatternReward(pattern, s);
        m_trackShapeIndex[at] = m_track[at] >= 1 ? trackShapeCount++ : -1;
        ++trackOffset;
    }
}

void Game::GenerateNewTrack(Difficulty difficulty, bool forMenu) {
    m_timer = 0.0f;
    m_meshRoll = 0.0f;
    SetStageTempo(*this, difficulty);
    EnsureTrackArray(m_track);
    EnsureTrackArray(m_trackReward);
    EnsureTrackArray(m_trackShapeIndex);

    TrackWriter writer{*this};
    if (!forMenu) LayRoundOpening(writer, difficulty);

    const int stage = static_cast<int>(difficulty);
    const int rampPeriod = RampPeriodPatterns(m_musicBeatTime);
    const bool twoTrianglesOnly = (m_godModeCount / 10) % 2 != 0;
    int level = stage;
    while (writer.offset < m_trackLength) {
        const int drawn = m_platform.random.Range(1, kPoolBoundByLevel[static_cast<std::size_t>(level)]);
        writer.Copy(twoTrianglesOnly ? kTwoTrianglesPattern : drawn);
        const int patternsLaid = writer.offset / writer.patternLength;
        const int newLevel = std::clamp(stage + patternsLaid / rampPeriod, 0, kMaxLevel);
        if (!forMenu && newLevel != level) LayTransition(writer, difficulty, newLevel);
        level = newLevel;
    }

    m_colorSeed = m_platform.random.Range(0, 1000);
}

void Game::ResetMenuTrack() {
    GenerateNewTrack(m_difficulty, true);
}

void Game::ResetPlayerPawnAndGenerateNewTrack() {
    m_lastInput = 0.0f;
    m_oldPlayerSides = m_playerSidesDefault;
    m_desiredPlayerSides = m_playerSidesDefault;
    m_playerSides = m_playerSidesDefault;
    m_forcePlayerMaxSidesTime = -1.0f;
    m_forcePlayerMaxSidesStart = -1.0f;
    m_playerSidesMax = PlayerSidesMaxFor(m_difficulty);
    m_totalPlayerPolygonDelta = 0.0f;
    m_totalPlayerPolygonCount = 0;
    m_lastPlayerPolygonDelta = 0.0f;
    m_lastPlayerPolygonTime = -1.0f;
    m_lastTrackIndex = 0;
    m_lastTrackStartOffset = 0;
    GenerateNewTrack(m_difficulty, false);
}

}  // namespace zorblent
