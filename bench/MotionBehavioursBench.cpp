// One frame's run of the shipped scene's motion behaviours, with every element that carries one
// shown: the most a frame can ask of them (a real screen shows a few).
#include <benchmark/benchmark.h>

#include "game/ui/MotionBehaviours.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

class NoSubmit : public ButtonSubmitter {
public:
    void Submit(const Element&) override {}
};

void BM_MotionBehavioursAllShown(benchmark::State& state) {
    HeadlessHost host;
    if (!host.Start()) {
        state.SkipWithError("the headless host did not start");
        return;
    }
    for (const auto& e : host.scene().Elements()) e->SetActive(true);
    MotionBehaviours behaviours;
    behaviours.Attach(host.scene());
    NoSubmit submit;
    BehaviourClock clock;
    for (auto _ : state) {
        clock.frameClock += 1.0f / 60.0f;
        clock.deltaTime = 1.0f / 60.0f;
        clock.realTime += 1.0 / 60.0;
        behaviours.Tick(clock, submit);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(behaviours.Count()) + " behaviours");
}
BENCHMARK(BM_MotionBehavioursAllShown);

}  // namespace
}  // namespace zorblent
