/*
 * Writes a round's replay bytes to disk, and reads such a file back to have it judged. The check
 * loads the bytes and the game's assets, completes the claims where stage or time is missing, and
 * turns the verdict into one JSON line and an exit status. Unreadable input ends it before
 * anything is printed, so status 2 comes with no JSON line.
 */
#include "hosts/headless/ReplayCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/NumberText.h"
#include "hosts/headless/JsonLine.h"
#include "platform/Log.h"

namespace zorblent {

bool SaveReplayFile(const std::string& path, const std::vector<std::uint8_t>& replay) {
    if (replay.empty()) {
        LogError("replay", "no round ended, so there is no replay to write to '" + path + "'");
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(replay.data()), static_cast<std::streamsize>(replay.size()));
    // Closing flushes the buffer, so the test below also catches a disk that fills up at the last
    // moment. A file that never opened ends up there too, since writing to it sets the stream's
    // error state.
    file.close();
    if (!file) {
        LogError("replay", "cannot write the replay '" + path + "': " + std::strerror(errno));
        return false;
    }
    return true;
}

int CheckReplayFile(const std::string& path, const ReplayClaims& claims, const std::string& assetDir,
                    std::ostream& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogError("replay", "cannot read the replay '" + path + "': " + std::strerror(errno));
        return 2;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, which is left to the checker to judge.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ReplayAssets assets;
    std::string error;
    if (!assets.Read(assetDir, &error)) {
        LogError("replay", error);
        return 2;
    }
    ReplayVerdict verdict;
    if (claims.stage && claims.time) {
        verdict = CheckReplay(
            bytes, {*claims.stage, *claims.time, claims.roundStartWall, claims.reportWall, claims.coinsHeld}, assets);
    } else {
        // Claims what the replay itself reaches, so only the rest is checked.
        const ReplayVerdict played = PlayReplay(bytes, assets);
        verdict = played;
        if (played.accepted) {
            verdict = CheckReplay(bytes,
                                  {claims.stage.value_or(played.stage), claims.time.value_or(played.timeReached),
                                   claims.roundStartWall, claims.reportWall, claims.coinsHeld},
                                  assets);
        }
    }
    Json line = Json::object();
    line["accepted"] = verdict.accepted;
    if (verdict.stage >= 0) line["stage"] = verdict.stage;
    line["timeReached"] = FloatAsShortDouble(verdict.timeReached);
    if (!verdict.accepted) line["reason"] = verdict.reason;
    // A digest of zero is left out of the line. Others are printed as 16 hex digits plus the
    // terminator, hence 17 chars: 255 becomes "00000000000000ff". As text it keeps all its bits in
    // readers that hold numbers as doubles.
    if (verdict.digest != 0) {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(verdict.digest));
        line["digest"] = digest;
    }
    out << JsonLine(line) << '\n';
    return verdict.accepted ? 0 : 1;
}

}  // namespace zorblent
