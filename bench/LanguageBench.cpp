// A language change, which happens behind the splash screen: reading a shipped file into the table
// (the Japanese one, with the most multi-byte characters), the whole load with fonts and the texts set at load, and one
// lookup as a screen's entry makes it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "game/text/TextTable.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

std::string ShippedFile(const char* code) {
    std::ifstream in(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/Languages/" + code + ".po", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void BM_ParseLanguageFile(benchmark::State& state) {
    const std::string file = ShippedFile("ja");
    TextTable table;
    for (auto _ : state) benchmark::DoNotOptimize(table.Parse(file, false).stored);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ParseLanguageFile);

// One started game for the benchmarks below; null (and the benchmark skipped) when it cannot start.
Game* StartedGame(benchmark::State& state) {
    static HeadlessHost host;
    static const bool started = host.Start();
    if (!started) state.SkipWithError("the headless host did not start");
    return started ? &host.game() : nullptr;
}

void BM_LoadLanguage(benchmark::State& state) {
    Game* started = StartedGame(state);
    if (started == nullptr) return;
    Game& game = *started;
    bool japanese = false;
    for (auto _ : state) {
        japanese = !japanese;
        game.m_language = japanese ? PlatformLanguage::Japanese : PlatformLanguage::Russian;
        game.LoadLanguage();
    }
}
BENCHMARK(BM_LoadLanguage);

void BM_GetText(benchmark::State& state) {
    Game* game = StartedGame(state);
    if (game == nullptr) return;
    game->m_language = PlatformLanguage::Japanese;
    game->LoadLanguage();
    for (auto _ : state) benchmark::DoNotOptimize(game->GetText("REACH {0} SECONDS IN {1} TO UNLOCK"));
}
BENCHMARK(BM_GetText);

}  // namespace
}  // namespace zorblent
