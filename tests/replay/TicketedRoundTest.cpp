// A round played on a score server's round ticket: it starts from the ticket's seed whatever the
// generator held, its replay names the ticket (in a header read without unpacking) and the checker
// holds it to that seed; a round played without one is recorded as before.
#include <gtest/gtest.h>

#include "replay/ReplayCheck.h"
#include "tests/support/RealRound.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

constexpr int kSeed = 424242;

ReplayReport ClaimOf(const Recorded& round, std::optional<std::int32_t> ticketSeed) {
    ReplayReport report;
    report.stage = static_cast<int>(Difficulty::Medium);
    report.scoreTenths = ScoreFromSeconds(round.end.lastTime);
    report.framesHeldToRecordedClock = true;
    report.ticketSeed = ticketSeed;
    return report;
}

TEST(TicketedRound, StartsFromItsTicketsSeedNamesItAndIsHeldToIt) {
    const Recorded ticketed = RealRound().Play(Difficulty::Medium, 5.0f, false, HeadlessHost::kDefaultDelta, kSeed);
    const RoundReplay replay = Decoded(ticketed.file);
    EXPECT_EQ(replay.start.ticket, RealRound::kUnissuedTicket);
    EXPECT_EQ(replay.start.randomState, Random(kSeed).GetState());
    EXPECT_EQ(RoundReplayTicket(ticketed.file), std::string(RealRound::kUnissuedTicket));
    EXPECT_EQ(ticketed.file[4], kTicketedReplayFormatVersion);

    const ReplayVerdict honest = CheckReplay(ticketed.file, ClaimOf(ticketed, kSeed), ShippedReplayAssets());
    EXPECT_TRUE(honest.accepted) << honest.reason;
    const ReplayVerdict otherSeed = CheckReplay(ticketed.file, ClaimOf(ticketed, kSeed + 1), ShippedReplayAssets());
    EXPECT_FALSE(otherSeed.accepted);
    EXPECT_EQ(otherSeed.reason, "the replay does not start from its round ticket's seed");

    // Without a ticket the round starts where the screen before left the generator, and its replay
    // is of the format every reader knows.
    const Recorded plain = RealRound().Play(Difficulty::Medium, 5.0f);
    EXPECT_EQ(plain.file[4], kRoundReplayFormatVersion);
    EXPECT_EQ(RoundReplayTicket(plain.file), std::string());
    EXPECT_NE(Decoded(plain.file).start.randomState, Random(kSeed).GetState());
    EXPECT_TRUE(CheckReplay(plain.file, ClaimOf(plain, std::nullopt), ShippedReplayAssets()).accepted);
    const ReplayVerdict copied = CheckReplay(plain.file, ClaimOf(plain, kSeed), ShippedReplayAssets());
    EXPECT_EQ(copied.reason, "the replay does not start from its round ticket's seed");
}

TEST(TicketedRound, AHeaderWhoseTicketIsNoTicketsIdIsRefused) {
    RoundReplay round;
    round.start.randomState = {1, 2, 3, 4};
    round.start.ticket = "t-1";
    std::vector<std::uint8_t> file = EncodeRoundReplay(round);
    ASSERT_EQ(RoundReplayTicket(file), std::string("t-1"));
    file[15] = ' ';  // the id's first character
    RoundReplay out;
    std::string error;
    EXPECT_FALSE(DecodeRoundReplay(file, &out, &error));
    EXPECT_EQ(error, "the replay is damaged: its round ticket is not a ticket's id");
    EXPECT_FALSE(RoundReplayTicket(file).has_value());
    file.resize(16);  // cut inside the id
    EXPECT_FALSE(DecodeRoundReplay(file, &out, &error));
    EXPECT_FALSE(RoundReplayTicket(file).has_value());
}

}  // namespace
}  // namespace zorblent
