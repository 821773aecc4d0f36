/*
 * Times a scheduler's update pass over many targets, and the cost of adding and removing targets
 * while many others stay scheduled. For the pass, a shared template builds the scheduler and its
 * counters, leaves the way of scheduling to a callback, and times the update alone. The churn
 * benchmark builds its own scheduler and never runs an update. Both release the scheduler before
 * the targets, so the targets are still alive while it is torn down.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "CCScheduler.h"
#include "cocoa/CCObject.h"

using namespace lantern;

namespace {

// Both callbacks only add up dt, so the measured time is mostly the scheduler's own dispatch.
class Counter : public CCObject
{
public:
    void update(float dt) override { total += dt; }
    void tick(float dt) { total += dt; }
    float total = 0;
};

// Times one scheduler pass over n targets, each scheduled by schedule(scheduler, target, i).
template <typename Schedule>
void runPass(benchmark::State& state, int n, Schedule schedule)
{
    CCScheduler* sched = new CCScheduler();
    std::vector<Counter*> targets;
    for (int i = 0; i < n; ++i)
    {
        targets.push_back(new Counter());
        schedule(sched, targets.back(), i);
    }
    for (auto _ : state)
    {
        sched->update(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * n);
    sched->release();
    for (Counter* c : targets) c->release();
}

// N per-frame updates; range(1) selects all priority 0 (0) or mixed priorities (1).
void BM_UpdatePass(benchmark::State& state)
{
    const bool mixed = state.range(1) != 0;
    runPass(state, (int)state.range(0), [mixed](CCScheduler* s, Counter* c, int i) {
        // The mixed case cycles through priorities -3 to 3: i = 0 gives -3, i = 3 gives 0, i = 6
        // gives 3, and i = 7 starts again at -3.
        s->scheduleUpdateForTarget(c, mixed ? (i % 7) - 3 : 0, false);
    });
}
BENCHMARK(BM_UpdatePass)->Args({10000, 0})->Args({10000, 1});

// N targets with one timer each, firing every frame.
void BM_TimerPass(benchmark::State& state)
{
    runPass(state, (int)state.range(0), [](CCScheduler* s, Counter* c, int) {
        s->scheduleSelector(schedule_selector(Counter::tick), c, 0, false);
    });
}
BENCHMARK(BM_TimerPass)->Arg(10000);

// 1,000 schedule/unschedule pairs per frame against 10,000 scheduled targets.
void BM_ScheduleChurn(benchmark::State& state)
{
    CCScheduler* sched = new CCScheduler();
    std::vector<Counter*> targets;
    for (int i = 0; i < 10000; ++i)
    {
        Counter* c = new Counter();
        sched->scheduleUpdateForTarget(c, 0, false);
        targets.push_back(c);
    }
    std::vector<Counter*> churn;
    for (int i = 0; i < 1000; ++i) churn.push_back(new Counter());
    for (auto _ : state)
    {
        // The whole group is scheduled before any of it is removed, so the count climbs from
        // 10,000 to 11,000 and returns. Each iteration therefore starts from the same population.
        for (Counter* c : churn) sched->scheduleUpdateForTarget(c, 0, false);
        for (Counter* c : churn) sched->unscheduleUpdateForTarget(c);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    sched->release();
    for (Counter* c : targets) c->release();
    for (Counter* c : churn) c->release();
}
BENCHMARK(BM_ScheduleChurn);

}  // namespace
