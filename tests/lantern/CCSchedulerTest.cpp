#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

std::vector<std::string> g_log;

// A target that logs its per-frame update and its two timer callbacks.
class Probe : public CCObject
{
public:
    explicit Probe(std::string n) : name(std::move(n)) {}
    void update(float dt) override
    {
        g_log.push_back(name + ".u");
        lastDt = dt;
        if (onUpdate) onUpdate();
    }
    void tick(float dt)
    {
        g_log.push_back(name + ".tick");
        ticks.push_back(dt);
        if (onTick) onTick();
    }
    void tock(float dt)
    {
        g_log.push_back(name + ".tock");
        ticks.push_back(dt);
        if (onTock) onTock();
    }

    std::string name;
    float lastDt = -1;
    std::vector<float> ticks;
    std::function<void()> onUpdate, onTick, onTock;
};

class SchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        sched = new CCScheduler();
    }
    void TearDown() override
    {
        sched->release();
        for (Probe* p : probes) p->release();
        RecordingScriptEngine::uninstall();
        CCPoolManager::sharedPoolManager()->purgePoolManager();
    }
    Probe* probe(const std::string& name)
    {
        probes.push_back(new Probe(name));
        return probes.back();
    }

    CCScheduler* sched = nullptr;
    std::vector<Probe*> probes;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder)
{
    Probe* a = probe("a5");
    Probe* b = probe("b-1");
    Probe* c = probe("c5");
    Probe* d = probe("d0");
    Probe* e = probe("e0");
    Probe* f = probe("f-7");
    sched->scheduleUpdateForTarget(a, 5, false);
    sched->scheduleUpdateForTarget(b, -1, false);
    sched->scheduleUpdateForTarget(c, 5, false);
    sched->scheduleUpdateForTarget(d, 0, false);
    sched->scheduleUpdateForTarget(e, 0, false);
    sched->scheduleUpdateForTarget(f, -7, false);
    sched->update(0.5f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"f-7.u", "b-1.u", "d0.u", "e0.u", "a5.u", "c5.u"}));
    EXPECT_FLOAT_EQ(a->lastDt, 0.5f);

    // Updates before timers before script timers.
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    engine->onCall = [](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeSchedule") g_log.push_back("script");
    };
    sched->unscheduleAll();
    sched->scheduleUpdateForTarget(a, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tick), b, 0, false);
    sched->scheduleScriptFunc(9, 0, false);
    sched->update(0.1f);  // timers only start
    g_log.clear();
    sched->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a5.u", "b-1.tick", "script"}));
}

TEST_F(SchedulerTest, TimerFiringTable)
{
    struct Case
    {
        const char* what;
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<float> dts;
        std::vector<float> fired;  // elapsed values handed to the callback
    };
    const std::vector<Case> cases = {
        {"first update only starts", 1.0f, kCCRepeatForever, 0, {0.4f, 0.4f, 0.4f, 0.4f, 0.4f}, {1.2f}},
        {"interval 0 fires on every update after the first", 0, kCCRepeatForever, 0, {0.1f, 0.1f, 0.2f}, {0.1f, 0.2f}},
        {"a long frame fires once, excess dropped", 0.1f, kCCRepeatForever, 0, {0.0f, 5.0f, 0.05f, 0.05f}, {5.0f, 0.1f}},
        {"repeat 2 with delay: three firings, delay excess carried", 1.0f, 2, 0.5f,
         {0, 0.7f, 0.9f, 0.1f, 1.0f, 1.0f, 1.0f}, {0.7f, 1.1f, 1.1f}},
        {"repeat 0 fires once", 0.2f, 0, 0, {0, 0.3f, 0.3f, 0.3f}, {0.3f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Probe* p = probe(c.what);
        sched->scheduleSelector(schedule_selector(Probe::tick), p, c.interval, c.repeat, c.delay, false);
        for (float dt : c.dts) sched->update(dt);
        ASSERT_EQ(p->ticks.size(), c.fired.size());
        for (size_t i = 0; i < c.fired.size(); ++i) EXPECT_NEAR(p->ticks[i], c.fired[i], 1e-5f);
        if (c.repeat != kCCRepeatForever)
        {
            // The finished timer removed itself, and the entry let go of its target.
            EXPECT_EQ(p->retainCount(), 1u);
        }
        sched->unscheduleAllForTarget(p);
    }
}

TEST_F(SchedulerTest, RescheduleLogsAndOnlyChangesInterval)
{
    lantern::test::ScopedLogLevel debugLog;
    Probe* p = probe("p");
    sched->scheduleSelector(schedule_selector(Probe::tick), p, 1.0f, false);
    sched->update(0);
    sched->update(0.6f);
    lantern::test::StdoutCapture out;
    sched->scheduleSelector(schedule_selector(Probe::tick), p, 0.5f, 3, 2.0f, false);
    std::string text = out.finish();
    EXPECT_NE(text.find("CCScheduler#scheduleSelector. Selector already scheduled. Updating interval from: "
                        "1.0000 to 0.5000"),
              std::string::npos);
    sched->update(0.1f);  // elapsed 0.7 >= 0.5: fires; still repeat-forever, no delay
    ASSERT_EQ(p->ticks.size(), 1u);
    EXPECT_NEAR(p->ticks[0], 0.7f, 1e-5f);
}

TEST_F(SchedulerTest, PauseAndResumeTargets)
{
    Probe* p = probe("p");
    Probe* q = probe("q");
    EXPECT_FALSE(sched->isTargetPaused(p));
    sched->scheduleUpdateForTarget(p, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tick), p, 0.5f, false);
    sched->scheduleUpdateForTarget(q, 0, true);
    EXPECT_TRUE(sched->isTargetPaused(q));
    sched->update(0);
    sched->pauseTarget(p);
    EXPECT_TRUE(sched->isTargetPaused(p));
    g_log.clear();
    for (int i = 0; i < 5; ++i) sched->update(0.3f);
    EXPECT_TRUE(g_log.empty());
    sched->resumeTarget(p);
    sched->resumeTarget(q);
    EXPECT_FALSE(sched->isTargetPaused(p));
    sched->update(0.3f);  // paused time was not counted: 0.3 < 0.5
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.u", "q.u"}));
    sched->update(0.3f);
    EXPECT_EQ(p->ticks.size(), 1u);
}

TEST_F(SchedulerTest, TimeScale)
{
    Probe* p = probe("p");
    Probe* t = probe("t");
    sched->scheduleUpdateForTarget(p, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
    sched->scheduleSelector(schedule_selector(Probe::tock), t, 0.1f, false);
    sched->setTimeScale(0);
    for (int i = 0; i < 4; ++i) sched->update(1.0f);
    EXPECT_EQ(p->lastDt, 0.0f);
    EXPECT_EQ(t->ticks.size(), 3u);  // only the interval-0 timer fires
    sched->setTimeScale(2);
    sched->update(0.25f);
    EXPECT_FLOAT_EQ(p->lastDt, 0.5f);
}

// Callbacks that change the scheduler while its pass runs.
TEST_F(SchedulerTest, UpdateReentrancy)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    sched->scheduleUpdateForTarget(a, -1, false);
    sched->scheduleUpdateForTarget(b, 1, false);
    sched->scheduleUpdateForTarget(c, 2, false);

    // a removes b: b is not called in this pass and is gone after it.
    a->onUpdate = [&] { sched->unscheduleUpdateForTarget(b); };
    sched->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.u", "c.u"}));
    EXPECT_EQ(b->retainCount(), 1u);

    // a removes then reschedules c: revived with its old priority (2), so it still runs after a
    // target newly scheduled at 1.
    g_log.clear();
    a->onUpdate = [&] {
        if (b->retainCount() > 1) return;
        sched->unscheduleUpdateForTarget(c);
        sched->scheduleUpdateForTarget(c, -5, false);
        sched->scheduleUpdateForTarget(b, 1, false);
    };
    sched->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.u", "b.u", "c.u"}));
    EXPECT_EQ(c->retainCount(), 2u);

    // An update from inside an update is refused: nothing runs twice.
    g_log.clear();
    a->onUpdate = [&] { sched->update(0.1f); };
    sched->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.u", "b.u", "c.u"}));

    // unscheduleAll from inside an update: everything stops after the current callback.
    g_log.clear();
    a->onUpdate = [&] { sched->unscheduleAll(); };
    sched->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.u"}));
    for (Probe* p : {a, b, c}) EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, TimerReentrancy)
{
    struct Case
    {
        const char* what;
        std::function<void(CCScheduler*, Probe*, Probe*)> inTick;  // run once, from p.tick
        std::vector<std::string> firstPass;
        std::vector<std::string> secondPass;
        unsigned int pRetainsAfter;  // 1: p's timer entry is gone
    };
    const std::vector<Case> cases = {
        {"tick unschedules itself; tock still runs",
         [](CCScheduler* s, Probe* p, Probe*) { s->unscheduleSelector(schedule_selector(Probe::tick), p); },
         {"p.tick", "p.tock", "q.tick"}, {"p.tock", "q.tick"}, 2},
        {"tick unschedules tock, which has not run yet",
         [](CCScheduler* s, Probe* p, Probe*) { s->unscheduleSelector(schedule_selector(Probe::tock), p); },
         {"p.tick", "q.tick"}, {"p.tick", "q.tick"}, 2},
        {"unscheduleAllForTarget on its own target: entry goes at the end of its turn",
         [](CCScheduler* s, Probe* p, Probe*) { s->unscheduleAllForTarget(p); },
         {"p.tick", "q.tick"}, {"q.tick"}, 1},
        {"unscheduleAllForTarget then a new timer: the entry stays (the new timer starts next pass)",
         [](CCScheduler* s, Probe* p, Probe*) {
             s->unscheduleAllForTarget(p);
             s->scheduleSelector(schedule_selector(Probe::tock), p, 0, false);
         },
         {"p.tick", "q.tick"}, {"q.tick"}, 2},
        {"removing the next target's timers: the pass goes on with the right entry",
         [](CCScheduler* s, Probe*, Probe* q) { s->unscheduleAllForTarget(q); },
         {"p.tick", "p.tock"}, {"p.tick", "p.tock"}, 2},
        {"unscheduleAll from a timer",
         [](CCScheduler* s, Probe*, Probe*) { s->unscheduleAll(); }, {"p.tick"}, {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_log.clear();
        Probe* p = probe("p");
        Probe* q = probe("q");
        sched->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
        sched->scheduleSelector(schedule_selector(Probe::tock), p, 0, false);
        sched->scheduleSelector(schedule_selector(Probe::tick), q, 0, false);
        sched->update(0);  // start
        bool done = false;
        p->onTick = [&] {
            if (done) return;
            done = true;
            c.inTick(sched, p, q);
        };
        sched->update(0.1f);
        EXPECT_EQ(g_log, c.firstPass);
        g_log.clear();
        sched->update(0.1f);
        EXPECT_EQ(g_log, c.secondPass);
        EXPECT_EQ(p->retainCount(), c.pRetainsAfter);
        sched->unscheduleAll();
    }
}

TEST_F(SchedulerTest, MinPriorityRemovalKeepsLowerUpdatesUnlessTheyHadTimers)
{
    Probe* neg = probe("neg");
    Probe* negTimed = probe("negTimed");
    Probe* zero = probe("zero");
    Probe* pos = probe("pos");
    sched->scheduleUpdateForTarget(neg, -3, false);
    sched->scheduleUpdateForTarget(negTimed, -3, false);
    sched->scheduleSelector(schedule_selector(Probe::tick), negTimed, 1, false);
    sched->scheduleUpdateForTarget(zero, 0, false);
    sched->scheduleUpdateForTarget(pos, 4, false);
    sched->unscheduleAllWithMinPriority(0);
    sched->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"neg.u"}));
}

TEST_F(SchedulerTest, ScriptTimers)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    sched->unscheduleScriptEntry(1234);  // no entries yet: nothing

    unsigned int e1 = sched->scheduleScriptFunc(11, 0.5f, false);
    unsigned int e2 = sched->scheduleScriptFunc(12, 0, true);
    EXPECT_EQ(e2, e1 + 1);
    for (int i = 0; i < 4; ++i) sched->update(0.3f);
    auto runs = engine->callsNamed("executeSchedule");
    ASSERT_EQ(runs.size(), 1u);  // the paused one never runs; 11 fires once at 0.6
    EXPECT_EQ(runs[0].handler, 11);
    EXPECT_NEAR(runs[0].dt, 0.6f, 1e-5f);
    EXPECT_EQ(runs[0].object, nullptr);

    CCPoolManager::sharedPoolManager()->pop();  // the scheduler holds the only references now
    engine->clear();
    sched->unscheduleScriptEntry(e1);
    EXPECT_EQ(engine->count("removeScriptHandler"), 0);  // marked only
    sched->update(0.3f);
    EXPECT_EQ(engine->count("executeSchedule"), 0);
    EXPECT_EQ(engine->names(), (std::vector<std::string>{"removeScriptHandler"}));
    EXPECT_EQ(engine->calls[0].handler, 11);
}

TEST_F(SchedulerTest, ScriptTimerReentrancy)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    // Entries 0..2 with handlers 20, 21, 22; the pass walks from the last to the first.
    unsigned int ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = sched->scheduleScriptFunc(20 + i, 0, false);
    sched->update(0);
    std::vector<int> ran;
    std::function<void(int)> react;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name != "executeSchedule") return;
        ran.push_back(c.handler);
        if (react) react(c.handler);
    };

    // 21 marks 20 (lower index: removed this pass, not called) and 22 (already ran; removed next pass).
    react = [&](int h) {
        if (h == 21)
        {
            sched->unscheduleScriptEntry(ids[0]);
            sched->unscheduleScriptEntry(ids[2]);
        }
    };
    sched->update(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{22, 21}));
    ran.clear();
    react = nullptr;
    sched->update(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{21}));

    // A callback that removes every entry at once (and adds one) ends the pass safely; the new
    // entry is first updated (started) in the next pass.
    sched->scheduleScriptFunc(30, 0, false);
    sched->scheduleScriptFunc(31, 0, false);
    sched->update(0);
    ran.clear();
    react = [&](int h) {
        if (h == 31)
        {
            sched->unscheduleAll();
            sched->scheduleScriptFunc(40, 0, false);
        }
    };
    sched->update(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{31}));
    ran.clear();
    react = nullptr;
    sched->update(0.1f);
    EXPECT_TRUE(ran.empty());
    sched->update(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{40}));
}

// Many script timers, unscheduled oldest first and every third one (a search per call would be
// 5e9 steps here): the marked ones are dropped (at once, once they are half of the list, or by
// the pass), each handler released once, and the rest run last to first; ids from before
// unscheduleAll name nothing after it.
TEST_F(SchedulerTest, ManyScriptTimersUnscheduledByIdKeepTheirOrder)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    const int n = 100000;
    std::vector<unsigned int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(sched->scheduleScriptFunc(1 + i, 0, false));
    sched->update(0);
    CCPoolManager::sharedPoolManager()->pop();  // the scheduler holds the only references now
    std::vector<bool> gone(n, false);
    for (int i = 0; i < n / 2; ++i) gone[i] = true;
    for (int i = n / 2; i < n; i += 3) gone[i] = true;
    for (int i = 0; i < n; ++i)
        if (gone[i]) sched->unscheduleScriptEntry(ids[i]);
    sched->unscheduleScriptEntry(ids[0]);  // twice: nothing more
    sched->unscheduleScriptEntry(ids.back() + 1000);  // never returned
    const auto dropped = engine->calls;
    engine->clear();
    sched->update(0.1f);

    std::vector<int> ran, released, expectRan, expectReleased;
    for (const auto& c : engine->calls)
    {
        if (c.name == "executeSchedule") ran.push_back(c.handler);
        if (c.name == "removeScriptHandler") released.push_back(c.handler);
    }
    for (const auto& c : dropped)
        if (c.name == "removeScriptHandler")
            released.push_back(c.handler);
    for (int i = n - 1; i >= 0; --i)
        (gone[i] ? expectReleased : expectRan).push_back(1 + i);
    EXPECT_EQ(ran, expectRan);
    std::sort(released.begin(), released.end());
    std::sort(expectReleased.begin(), expectReleased.end());
    EXPECT_EQ(released, expectReleased);

    engine->clear();
    sched->update(0.1f);
    EXPECT_EQ(engine->count("executeSchedule"), int(expectRan.size()));
    EXPECT_EQ(engine->count("removeScriptHandler"), 0);

    sched->unscheduleAll();
    unsigned int fresh = sched->scheduleScriptFunc(7, 0, false);
    CCPoolManager::sharedPoolManager()->pop();
    for (unsigned int id : ids) sched->unscheduleScriptEntry(id);
    engine->clear();
    sched->update(0);
    sched->update(0.1f);
    EXPECT_EQ(engine->names(), (std::vector<std::string>{"executeSchedule"}));
    sched->unscheduleScriptEntry(fresh);
    sched->update(0.1f);
    EXPECT_EQ(engine->count("removeScriptHandler"), 1);
}

// A scheduler that is never updated (a paused director's): timers scheduled and unscheduled
// without end keep no more entries than the live ones and a few; an id still names its entry
// after the drops, and a dropped id names nothing.
TEST_F(SchedulerTest, UnscheduledScriptTimersDoNotPileUpWithoutPasses)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    const unsigned int live = sched->scheduleScriptFunc(1, 0, false);
    CCPoolManager::sharedPoolManager()->pop();
    unsigned int last = 0;
    for (int i = 0; i < 10000; ++i)
    {
        last = sched->scheduleScriptFunc(2, 0, false);
        CCPoolManager::sharedPoolManager()->pop();
        sched->unscheduleScriptEntry(last);
    }
    const int droppedAtOnce = engine->count("removeScriptHandler");
    EXPECT_GE(droppedAtOnce, 10000 - 64);
    sched->unscheduleScriptEntry(last);  // a second time: nothing more
    engine->clear();
    sched->update(0.1f);
    EXPECT_EQ(droppedAtOnce + engine->count("removeScriptHandler"), 10000);
    sched->unscheduleScriptEntry(live);
    sched->update(0.1f);
    EXPECT_EQ(engine->callsNamed("removeScriptHandler").back().handler, 1);
}

// Many updates over a few dozen priorities, scheduled in a scattered order, some removed and
// more added: the updates run by priority, then by the order of scheduling, as a model says.
TEST_F(SchedulerTest, ManyPrioritiesKeepPriorityThenSchedulingOrder)
{
    const int n = 30000;
    std::vector<int> priorities;
    std::vector<bool> alive;
    std::vector<Probe*> made;
    auto add = [&](int priority) {
        made.push_back(probe(std::to_string(made.size())));
        priorities.push_back(priority);
        alive.push_back(true);
        sched->scheduleUpdateForTarget(made.back(), priority, false);
    };
    auto remove = [&](size_t i) {
        sched->unscheduleUpdateForTarget(made[i]);
        alive[i] = false;
    };
    auto expected = [&] {
        std::vector<size_t> order;
        for (size_t i = 0; i < made.size(); ++i)
            if (alive[i]) order.push_back(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return priorities[a] < priorities[b]; });
        std::vector<std::string> names;
        for (size_t i : order) names.push_back(made[i]->name + ".u");
        return names;
    };
    for (int i = 0; i < n; ++i) add(int((int64_t(i) * 7919) % 41) - 20);
    sched->update(0.1f);
    EXPECT_EQ(g_log, expected());

    // Every third goes, then the last of each priority, then more of every priority come.
    for (int i = 0; i < n; i += 3) remove(size_t(i));
    for (int priority = -20; priority <= 20; ++priority)
    {
        for (size_t i = made.size(); i-- > 0;)
        {
            if (alive[i] && priorities[i] == priority)
            {
                remove(i);
                break;
            }
        }
    }
    for (int i = 0; i < 500; ++i) add(int((int64_t(i) * 31) % 45) - 22);
    g_log.clear();
    sched->update(0.1f);
    EXPECT_EQ(g_log, expected());
    sched->unscheduleAll();
}

TEST_F(SchedulerTest, FinishedTimerLeavesItsOwnScheduler)
{
    // This scheduler is not the director's: the finished timer must still end here.
    Probe* p = probe("p");
    sched->scheduleSelector(schedule_selector(Probe::tick), p, 0, 1, 0, false);
    for (int i = 0; i < 6; ++i) sched->update(0.1f);
    EXPECT_EQ(p->ticks.size(), 2u);
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, BrokenPreconditionsChangeNothing)
{
    Probe* p = probe("p");
    lantern::test::StdoutCapture out;
    sched->scheduleSelector(nullptr, p, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tick), nullptr, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
    sched->scheduleSelector(schedule_selector(Probe::tock), p, 0, true);  // paused flag differs
    sched->scheduleUpdateForTarget(p, 0, false);
    sched->scheduleUpdateForTarget(p, 3, false);  // already live
    EXPECT_FALSE(sched->isTargetPaused(nullptr));
    std::string text = out.finish();
    EXPECT_NE(text.find("Assert failed: Argument selector must be non-NULL"), std::string::npos);
    EXPECT_NE(text.find("Assert failed: Argument target must be non-NULL"), std::string::npos);
    EXPECT_NE(text.find("Assert failed: target must be non nil"), std::string::npos);
    sched->update(0);
    sched->update(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.u", "p.u", "p.tick"}));
    sched->unscheduleSelector(nullptr, p);
    sched->unscheduleSelector(schedule_selector(Probe::tock), p);  // not scheduled
    sched->unscheduleUpdateForTarget(nullptr);
}

}  // namespace
