// Stepping N dynamic boxes bound to nodes through the world, against a bare Chipmunk loop over
// the same bodies (same start, same warm-up, sleeping off). Reports nanoseconds per body per
// step for each, and their ratio world / bare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include <chipmunk/chipmunk.h>

#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"

using namespace lantern;

namespace {

const float kStep = 1.0f / 60;
// At 1/60 s a step this is one simulated second. The lowest boxes start 5 units above the ground
// and fall at 100 units/s², so they land after about 0.32 s, and timing begins with contacts
// already present.
const int kWarmUpSteps = 60;
const int kColumns = 100;

// Keyed by {kind, bodies}, with kind 0 for the world and 1 for the bare loop. A repeated run of
// the same case overwrites its entry, so the last run counts.
std::map<std::pair<int, int>, double>& results()
{
    static std::map<std::pair<int, int>, double> r;
    return r;
}

cpVect startOf(int i)
{
    // Boxes are 10 wide on a pitch of 12, which leaves gaps of 2. Body 0 starts at (-600, 10),
    // body 99 at (588, 10) and body 100 opens the next row at (-600, 22).
    return cpv((i % kColumns) * 12.0 - kColumns * 6.0, 10.0 + (i / kColumns) * 12.0);
}

template <typename Step>
void measure(benchmark::State& state, int kind, int bodies, Step step)
{
    for (int i = 0; i < kWarmUpSteps; ++i)
        step();
    long long steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        step();
        ++steps;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // For example, 10 steps of 1000 bodies in 5 ms give 5,000,000 / 10,000 = 500 ns.
    const double perBodyStep = ns / (static_cast<double>(steps) * bodies);
    results()[{kind, bodies}] = perBodyStep;
    state.counters["ns_per_body_step"] = perBodyStep;
}

void BM_WorldStep(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CCPhysicsWorld* world = CCPhysicsWorld::create(0, -100);
    world->retain();
    CCPhysicsBody* ground = world->createBoxBody(0, 4000, 20);
    // Centred at -10 with height 20, the ground has its top at y = 0, as in the bare loop.
    ground->setPosition(0, -10);
    std::vector<CCNode*> nodes;
    for (int i = 0; i < n; ++i)
    {
        CCPhysicsBody* body = world->createBoxBody(1, 10, 10);
        const cpVect p = startOf(i);
        // The start coordinates are small whole numbers, which float holds exactly, so the cast
        // doesn't shift the bodies away from those of the bare loop.
        body->setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
        CCNode* node = new CCNode();
        node->init();
        body->bind(node);
        nodes.push_back(node);
    }
    // Drains the setup's autoreleased objects before timing; the world lives on through the retain
    // above.
    CCPoolManager::sharedPoolManager()->pop();
    measure(state, 0, n, [world] { world->step(kStep); });
    // The world goes before the nodes, so its bodies aren't left bound to freed nodes while it
    // still exists.
    world->release();
    for (CCNode* node : nodes)
        node->release();
    CCPoolManager::sharedPoolManager()->pop();
}

void BM_BareStep(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -100));
    cpBody* staticBody = cpBodyNewStatic();
    // The position is set before the shape is added, because moving a static body afterwards would
    // need a reindex of its shape.
    cpBodySetPosition(staticBody, cpv(0, -10));
    cpShape* groundShape = cpSpaceAddShape(space, cpBoxShapeNew(staticBody, 4000, 20, 0));
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    for (int i = 0; i < n; ++i)
    {
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForBox(1, 10, 10)));
        cpBodySetPosition(body, startOf(i));
        cpVect verts[4] = {cpv(-5, -5), cpv(-5, 5), cpv(5, 5), cpv(5, -5)};
        shapes.push_back(cpSpaceAddShape(space, cpPolyShapeNew(body, 4, verts, cpTransformIdentity, 0)));
        bodies.push_back(body);
    }
    measure(state, 1, n, [space] { cpSpaceStep(space, kStep); });
    // Chipmunk's space doesn't own what was added to it: shapes leave first, then the bodies they
    // hang on, and the space is freed last.
    for (cpShape* shape : shapes)
    {
        cpSpaceRemoveShape(space, shape);
        cpShapeFree(shape);
    }
    for (cpBody* body : bodies)
    {
        cpSpaceRemoveBody(space, body);
        cpBodyFree(body);
    }
    cpSpaceRemoveShape(space, groundShape);
    cpShapeFree(groundShape);
    cpBodyFree(staticBody);
    cpSpaceFree(space);
}

void BM_WorldOverBareRatio(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The loop has nothing to measure, but the library expects the state to be iterated.
    for (auto _ : state)
        benchmark::DoNotOptimize(n);
    const auto world = results().find({0, n});
    const auto bare = results().find({1, n});
    // Without both earlier results, for instance under a benchmark filter, the counter is left
    // out. The ratio therefore depends on this benchmark being registered after the other two.
    if (world != results().end() && bare != results().end() && bare->second > 0)
        state.counters["world_over_bare"] = world->second / bare->second;
}

}  // namespace

BENCHMARK(BM_WorldStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldOverBareRatio)->Arg(1000)->Arg(5000)->Iterations(1);
