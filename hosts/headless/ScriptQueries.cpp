/*
 * Turns one parsed query into a JSON object read from the running host. EvaluateQuery switches on
 * the query's kind: kinds that concern the whole game are answered inside the switch, and the rest
 * leave it for an element lookup by name. Two kinds change state as they are asked: sounds move
 * the caller's cursor and events empty the recorded analytics. QueryValue then reduces an answer
 * to the part that gets compared, so the number of keys an answer holds matters to scripts.
 */
#include "hosts/headless/ScriptQueries.h"

#include "hosts/headless/ElementView.h"
#include "hosts/headless/ServiceQueries.h"

namespace zorblent {

namespace {

Json TimersJson(HeadlessHost& host) {
    const Game& g = host.game();
    const Time& time = host.world().time;
    return {{"stateTimer", FloatJson(g.m_stateTimer)},  {"timer", FloatJson(g.m_timer)},
            {"frameClock", time.FrameClockPrecise()},   {"realTime", host.RealTime()},
            {"deltaTime", FloatJson(time.DeltaTime())}, {"timeScale", FloatJson(time.TimeScale())}};
}

Json MeshJson(HeadlessHost& host) {
    const Game& g = host.game();
    return {{"vertices", g.m_numMeshVertices},
            {"colors", g.m_numMeshColors},
            {"triangles", g.m_numMeshTriangles},
            {"full", g.m_meshFull},
            {"droppedThisFrame", g.m_meshPolygonsDroppedThisFrame},
            {"framesWithDrops", g.m_meshFramesWithDrops},
            {"uploads", host.scene().meshHolder.mesh.uploadCount}};
}

// The figures of the round in progress, or of the last one once it has ended.
Json RoundJson(Game& g) {
    // The tutorial counts as a round too. In any other state `time` comes from m_lastTime,
    // whatever m_timer holds by then.
    const bool inRound = g.m_gameState == GameState::Playing || g.m_gameState == GameState::Tutorial;
    return {{"stage", DifficultyName(g.m_difficulty)},
            {"time", inRound ? g.m_timer : g.m_lastTime},
            {"best", g.m_bestTime[static_cast<std::size_t>(g.m_difficulty)]},
            {"accuracy", g.RoundAccuracy()},
            {"shapesJudged", g.m_totalPlayerPolygonCount},
            {"coins", g.m_coins},
            {"coinsEarnedInRounds", g.m_coinsTotalGameplay}};
}

// The cursor is the number of the next play to report and ends equal to PlayCount, so a second
// call with no new plays gives an empty list. A play whose name comes back empty is counted
// instead of listed: with the cursor at 3, PlayCount at 6 and no name for play 3, the answer holds
// two names and "lost" 1.
Json SoundsSince(const SoundLog& log, std::uint64_t& cursor) {
    Json names = Json::array();
    int lost = 0;
    for (; cursor < log.PlayCount(); ++cursor) {
        const std::string_view name = log.PlayedName(cursor);
        if (name.empty()) {
            ++lost;
        } else {
            names.push_back(std::string(name));
        }
    }
    Json result = {{"sounds", std::move(names)}};
    // Added only when something was lost. Without it the answer has a single key, which QueryValue
    // reduces to the bare array; with it an "expect" compares the whole object.
    if (lost > 0) result["lost"] = lost;
    return result;
}

Json TakeEvents(RecordingAnalytics& analytics) {
    Json events = Json::array();
    for (const RecordedEvent& e : analytics.events) {
        Json params = Json::object();
        for (const auto& [name, value] : e.params) params[name] = value;
        events.push_back({{"event", e.name}, {"params", std::move(params)}});
    }
    Json result = {{"events", std::move(events)}};
    if (analytics.lost > 0) result["lost"] = analytics.lost;
    // Copied into the answer above, so the list and its loss count can start again from nothing
    // together. An "expect" or "until" on events empties them just as a printed query does.
    analytics.events.clear();
    analytics.lost = 0;
    return result;
}

Json ElementsJson(const Scene& scene) {
    Json all = Json::object();
    // Keyed by name, so of two elements with the same name the later one replaces the earlier.
    for (const auto& e : scene.Elements()) all[e->name] = ElementJson({e.get(), ElementPart::Whole});
    return {{"elements", std::move(all)}};
}

Json ElementQueryJson(QueryKind kind, const ElementView& view) {
    switch (kind) {
        case QueryKind::Active:
            return {{"active", view.element->ActiveSelf()}};
        case QueryKind::Shown:
            return {{"shown", view.element->IsShown()}};
        case QueryKind::Text:
            return {{"text", ElementTextJson(view)}};
        case QueryKind::Scale:
            return {{"scale", Vec3Json(view.element->localScale)}};
        case QueryKind::Color:
            return {{"color", ElementColorJson(view)}};
        default:
            return ElementJson(view);
    }
}

// Fills the result one selector at a time under the text the script used. When a field can't be
// read, the fields before it are already in the result, so the result counts only if this returns
// true.
bool FieldsJson(const Game& game, const Query& query, Json* result, std::string* error) {
    *result = Json::object();
    for (const FieldSelector& selector : query.fields) {
        Json value;
        if (!ReadField(game, selector, &value, error)) return false;
        (*result)[selector.text] = std::move(value);
    }
    return true;
}

}  // namespace

bool EvaluateQuery(HeadlessHost& host, const Query& query, LogCursors& cursors, Json* result, std::string* error) {
    switch (query.kind) {
        case QueryKind::State:
            *result = {{"state", GameStateName(host.game().m_gameState)}};
            return true;
        case QueryKind::Timers:
            *result = TimersJson(host);
            return true;
        case QueryKind::Field:
            return FieldsJson(host.game(), query, result, error);
        case QueryKind::Dump:
            *result = {{"fields", ReadAllFields(host.game())}};
            return true;
        case QueryKind::Elements:
            *result = ElementsJson(host.scene());
            return true;
        case QueryKind::Sounds:
            *result = SoundsSince(host.world().sounds, cursors.sounds);
            return true;
        case QueryKind::Events:
            *result = TakeEvents(host.world().analytics);
            return true;
        // Wrapped in one key, as the round is, so a comparison sees the inner object without the
        // word "mesh".
        case QueryKind::Mesh:
            *result = {{"mesh", MeshJson(host)}};
            return true;
        case QueryKind::Round:
            *result = {{"round", RoundJson(host.game())}};
            return true;
        case QueryKind::ServiceRequests:
            *result = ServiceRequestsJson(host);
            return true;
        case QueryKind::ServicesFile:
            *result = ServicesFileJson(host);
            return true;
        case QueryKind::Share:
            *result = ShareJson(host);
            return true;
        case QueryKind::Urls:
            *result = UrlsJson(host);
            return true;
        // The kinds left over are about one element. A new kind about the whole game needs its own
        // case above, or it would end up in the element lookup.
        default:
            break;
    }
    const ElementView view = FindElementView(host.scene(), query.element);
    if (view.element == nullptr) {
        *error = "the scene has no element '" + query.element + "'";
        return false;
    }
    *result = {{"element", query.element}};
    // Adds the answer beside the element's name, giving for example {"element": "X", "active":
    // true}.
    result->update(ElementQueryJson(query.kind, view));
    return true;
}

// Works on a copy, so the caller can still print the full result. {"element": "X", "active": true}
// becomes true, while an answer with several other keys stays an object, minus the name.
Json QueryValue(const Json& result) {
    Json values = result;
    values.erase("element");
    if (values.size() == 1) return values.begin().value();
    return values;
}

}  // namespace zorblent
