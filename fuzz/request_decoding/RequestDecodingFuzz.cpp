// libFuzzer target for everything that reads a request's bytes before the database sees them: the
// depth check, the JSON parse and the decoders of each body (a report's replay in base64 among
// them), and the path and query parsers.
// Besides not crashing, whatever a decoder accepts must hold to the limits it promises.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Base64.h"
#include "server/Limits.h"
#include "server/api/JsonDepth.h"
#include "server/api/RequestDecoding.h"

using namespace zorblent::server;
using zorblent::DecodeBase64;
using zorblent::EncodeBase64;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonDepthWithin(text, kMaxJsonDepth);

    if (auto reportDecoded = DecodeReport(text); auto* report = std::get_if<ReportBody>(&reportDecoded)) {
        Require(report->score >= 1 && report->score <= kMaxScoreTenths);
        Require(report->stage >= 0 && report->stage < kStageCount);
        Require(!report->submissionId.empty() && report->submissionId.size() <= kMaxSubmissionIdLength);
        Require(!report->replay.empty() && report->replay.size() <= size);
    }
    // Only the one canonical text of some bytes decodes, so it is what those bytes encode to.
    if (auto bytes = DecodeBase64(text)) Require(EncodeBase64(*bytes) == text);
    if (auto nameDecoded = DecodeName(text); auto* name = std::get_if<NameBody>(&nameDecoded)) {
        Require(!NameProblem(name->name));
        Require(name->name.size() <= 4 * kMaxNameCharacters);
    }
    if (auto signInDecoded = DecodeSignIn(text); auto* signIn = std::get_if<SignInBody>(&signInDecoded))
        Require(signIn->secret.size() == 64);
    if (auto achievementDecoded = DecodeAchievement(text);
        auto* achievement = std::get_if<AchievementBody>(&achievementDecoded)) {
        Require(achievement->stage >= 0 && achievement->stage < kStageCount);
    }
    NameProblem(text);
    if (auto id = ParsePlayerId(text)) Require(*id >= 1);
    if (auto stage = ParseStage(text)) Require(*stage >= 0 && *stage < kStageCount);
    if (auto countDecoded = ParseCount(std::string(text), 3, kMaxTopCount);
        auto* count = std::get_if<int>(&countDecoded)) {
        Require(*count >= 1 && *count <= kMaxTopCount);
    }
    return 0;
}
