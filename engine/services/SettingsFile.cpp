/*
 * Turns the settings JSON into a BuildSettings and collects a list of problems instead of stopping
 * at the first one. LoadSettingsFile reads the text and hands it to ParseSettings, which resets
 * the output, then walks the sections with one JsonReader that is built over the returned list.
 * ReadEntries and ReadAddress check single values and leave a bad one empty, so the caller can
 * have both problems and a partly filled result.
 */
#include "engine/services/SettingsFile.h"

#include "engine/base/JsonReader.h"
#include "engine/base/TextFile.h"

namespace zorblent {

namespace {

// The index in the list is the stage, so a bad entry is skipped in place and the later ones keep
// their stage. A list of the wrong length fills nothing.
void ReadEntries(JsonReader& r, const Json& list, const std::string& where,
                 std::array<std::string, BuildSettings::kStages>& ids,
                 std::array<std::string, BuildSettings::kStages>& names) {
    if (!list.is_array() || list.size() != BuildSettings::kStages) {
        r.Problem(where, "expected a list of 5 entries, one per stage");
        return;
    }
    for (std::size_t i = 0; i < BuildSettings::kStages; ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!r.Object(list[i], at)) continue;
        r.CheckKeys(list[i], at, {"id", "name"});
        // value() gives a null Json for an absent key, where operator[] on a const object must not
        // be used with one.
        std::string id = r.String(list[i].value("id", Json()), at + ".id");
        if (id.size() != BuildSettings::kIdentifierLength) {
            r.Problem(at + ".id", "expected an identifier of 18 characters, got \"" + id + "\"");
            // Only the identifier is dropped; the entry's name is still read below.
            id.clear();
        }
        ids[i] = id;
        names[i] = r.String(list[i].value("name", Json()), at + ".name");
    }
}

// An empty `where` means a top-level key; otherwise the place is joined, as in "credits" and
// "gameBy" giving "credits.gameBy".
std::string ReadAddress(JsonReader& r, const Json& object, const char* key, const std::string& where) {
    const std::string at = where.empty() ? key : where + "." + key;
    if (!object.contains(key)) {
        r.Problem(at, "missing");
        return {};
    }
    std::string url = r.String(object[key], at);
    if (!url.empty() && !IsWebAddress(url)) {
        r.Problem(at, "expected an http or https address, got \"" + url + "\"");
        url.clear();
    }
    return url;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and be
    // refused as controls.
    for (char c : rest)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

std::vector<std::string> ParseSettings(std::string_view text, std::string_view fileName, BuildSettings* out) {
    std::vector<std::string> problems;
    *out = BuildSettings{};
    // The last argument turns exceptions off: bad text comes back as a discarded value.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        problems.push_back(std::string(fileName) + ": not valid JSON");
        return problems;
    }
    JsonReader r(fileName, problems);
    if (!r.Object(j, "(top)")) return problems;
    r.CheckKeys(j, "(top)",
                {"comment", "gameServices", "storePage", "shareLink", "credits", "scoreServer", "analyticsOff"});
    if (j.contains("gameServices") && r.Object(j["gameServices"], "gameServices")) {
        const Json& gs = j["gameServices"];
        r.CheckKeys(gs, "gameServices", {"leaderboards", "achievements"});
        // An absent list arrives as null and is reported by ReadEntries as not being a list of 5.
        ReadEntries(r, gs.value("leaderboards", Json()), "gameServices.leaderboards", out->leaderboardIds,
                    out->leaderboardNames);
        ReadEntries(r, gs.value("achievements", Json()), "gameServices.achievements", out->achievementIds,
                    out->achievementNames);
    } else {
        r.Problem("gameServices", "missing");
    }
    out->storePage = ReadAddress(r, j, "storePage", "");
    out->shareLink = ReadAddress(r, j, "shareLink", "");
    // Optional: without it the game keeps its scores on the device.
    if (j.contains("scoreServer")) out->scoreServer = ReadAddress(r, j, "scoreServer", "");
    // When absent or not a boolean, the default from the reset stays.
    if (j.contains("analyticsOff")) {
        if (j["analyticsOff"].is_boolean())
            out->analyticsOff = j["analyticsOff"].get<bool>();
        else
            r.Problem("analyticsOff", "must be true or false");
    }
    if (j.contains("credits") && r.Object(j["credits"], "credits")) {
        r.CheckKeys(j["credits"], "credits", {"gameBy", "website"});
        out->makerSocialPage = ReadAddress(r, j["credits"], "gameBy", "credits");
        out->makerWebsite = ReadAddress(r, j["credits"], "website", "credits");
    } else {
        r.Problem("credits", "missing");
    }
    return problems;
}

// On a failed read the output is reset as well, so no earlier values remain in it.
std::vector<std::string> LoadSettingsFile(const std::string& path, BuildSettings* out) {
    std::string text, error;
    if (!ReadTextFile(path, &text, &error)) {
        *out = BuildSettings{};
        return {error};
    }
    return ParseSettings(text, path, out);
}

}  // namespace zorblent
