// Vertex-grid costs at 960 x 640 headless: CCWaves3D 32 x 24 vertices updated per ms, and the
// frame time of a full-window node with an active wave grid against the same node without one,
// both in one run. Prints figures, asserts nothing.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "CCDirector.h"
#include "actions/CCWaves3D.h"
#include "cocoa/CCAutoreleasePool.h"
#include "draw_nodes/CCDrawNode.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCGL.h"
#include "support/EffectUpdateRate.h"
#include "support/HeadlessDirector.h"

using namespace lantern;

namespace {

using Clock = std::chrono::steady_clock;

const int kWidth = 960;
const int kHeight = 640;

CCNode* fullWindowNode()
{
    const CCPoint corners[4] = {CCPoint(0, 0), CCPoint(kWidth, 0), CCPoint(kWidth, kHeight), CCPoint(0, kHeight)};
    CCDrawNode* node = CCDrawNode::create();
    // The border width is 0 and the fill covers all 614,400 pixels of the window, so both variants
    // draw the same full area.
    node->drawPolygon(corners, 4, ccc4f(1, 0, 0, 1), 0, ccc4f(1, 0, 0, 1));
    return node;
}

/** Mean wall ms of whole frames, each finished on the GPU side before the next. */
double frameMs(bench::HeadlessDirector& host, int frames)
{
    // Waits for work left over from earlier calls, which would otherwise be charged to the first
    // frame. The caller must pass at least one frame, as the total is divided by the count.
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
    {
        host.frame();
        glFinish();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.5;
    // atoi gives 0 for text that isn't a number; the lower bound of 1 turns that, and negative
    // values, into a single frame.
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 120;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof(cpus), &cpus);
    bench::HeadlessDirector host(kWidth, kHeight, 1 / 60.0);
    if (!host.ok())
    {
        std::fprintf(stderr, "no headless GL surface\n");
        return 1;
    }
    CCPoolManager::sharedPoolManager()->push();
    std::printf("%dx%d headless, LP_NUM_THREADS=%s, %d CPUs\n", kWidth, kHeight, std::getenv("LP_NUM_THREADS"),
                CPU_COUNT(&cpus));
    // A grid of 32 x 24 cells has one more vertex than cells in each direction, hence 33 * 25 =
    // 825 vertices per update.
    std::printf("  CCWaves3D 32x24 updates   %10.0f vertices/ms\n", bench::effectUnitsPerMs(CCWaves3D::create(1, CCSize(32, 24), 5, 40), 33.0 * 25.0, seconds));

    CCScene* scene = CCScene::create();
    CCNode* node = fullWindowNode();
    // The scene's reference keeps the node alive over the frames below, where it is still used
    // through the raw pointer.
    scene->addChild(node);
    CCDirector::sharedDirector()->runWithScene(scene);
    // Ten frames with the result thrown away let the new scene settle; the same is done after each
    // change of the grid.
    frameMs(host, 10);
    const double plainBefore = frameMs(host, frames);
    // The duration of a million seconds keeps the wave active through all measured frames,
    // whatever count was asked for.
    node->runAction(CCWaves3D::create(1e6f, CCSize(32, 24), 5, 40));
    frameMs(host, 10);
    const double grid = frameMs(host, frames);
    // The action is stopped before the grid is taken away, so no later update reaches for a grid
    // that is gone.
    node->stopAllActions();
    node->setGrid(nullptr);
    frameMs(host, 10);
    const double plainAfter = frameMs(host, frames);
    // Measuring without the grid on both sides evens out slow drift. With 2.0 ms before, 2.2 after
    // and 4.2 with the grid, plain is 2.1 and the ratio 2.00x.
    const double plain = (plainBefore + plainAfter) / 2;
    std::printf("  full-window node, no grid  %8.3f ms/frame (%.3f before, %.3f after)\n", plain, plainBefore,
                plainAfter);
    std::printf("  same node, CCWaves3D grid  %8.3f ms/frame\n", grid);
    std::printf("  grid / no grid             %8.2fx\n", grid / plain);
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
