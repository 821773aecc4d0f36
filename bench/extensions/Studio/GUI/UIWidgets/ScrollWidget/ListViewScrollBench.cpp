// A vertical list view of 1,000 image items scrolled 2 points a frame, beside its reference: the
// same 1,000 quads (one sprite frame, the same places) as sprites under a plain node moved by 2
// points a frame; and the 1,000 image items themselves under such a node. The list is also run
// with 100,000 items, of which as many are on screen as with 1,000. Whole director frames (update, visit, draw, swap) on a headless surface;
// counters: the engine's heap allocations per frame, the process's (the GL driver included)
// and the program switches per frame. Prints list/reference at the end.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCGL.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CounterReporter.h"
#include "support/HeadlessDirector.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::ui;

// ---- allocation counting: the malloc family and every operator new, each counted as the
// engine's when it is called from this executable (the engine is linked in statically) or from
// the C++ library on its behalf; the GL driver's own calls come from its shared libraries and
// are only counted in the process total.

extern "C" {
extern char __executable_start;
extern char etext;
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long> g_engineAllocations{0};
std::atomic<long> g_allAllocations{0};
long g_programSwitches = 0;

struct CodeRange
{
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool holds(uintptr_t a) const { return a >= begin && a < end; }
};

/** The executable code of the C++ library, found before main. */
CodeRange g_cxxLibrary;

__attribute__((constructor)) void findCxxLibrary()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libstdc++"))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i)
            {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
                {
                    g_cxxLibrary.begin = info->dlpi_addr + ph.p_vaddr;
                    g_cxxLibrary.end = g_cxxLibrary.begin + ph.p_memsz;
                }
            }
            return 1;
        },
        nullptr);
}

inline void countCaller(const void* caller)
{
    g_allAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = reinterpret_cast<uintptr_t>(caller);
    if ((caller >= &__executable_start && caller < &etext) || g_cxxLibrary.holds(a))
        g_engineAllocations.fetch_add(1, std::memory_order_relaxed);
}

void* counted(size_t n, const void* caller)
{
    countCaller(caller);
    return __libc_malloc(n ? n : 1);
}

}  // namespace

extern "C" {
void* malloc(size_t n)
{
    countCaller(__builtin_return_address(0));
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    countCaller(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    countCaller(__builtin_return_address(0));
    return __libc_realloc(p, n);
}

// Counts the program switches; the real entry point does the work.
void glUseProgram(GLuint program)
{
    typedef void (*UseProgram)(GLuint);
    static UseProgram real = reinterpret_cast<UseProgram>(dlsym(RTLD_NEXT, "glUseProgram"));
    ++g_programSwitches;
    real(program);
}
}

void* operator new(size_t n)
{
    if (void* p = counted(n, __builtin_return_address(0)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n)
{
    if (void* p = counted(n, __builtin_return_address(0)))
        return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return counted(n, __builtin_return_address(0)); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return counted(n, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }

namespace {

const double kFrame = 1.0 / 60;
const int kItems = 1000;
const float kStep = 2;
const int kTurn = 500;  // frames in one direction before the scroll turns back
const float kItemHeight = 28;
const float kMargin = 2;
const char* const kFrameName = "listview_scroll_item.png";

/** The director on a 480 x 320 surface with a running scene and the item's sprite frame. */
class Host
{
public:
    Host() : m_director(480, 320, kFrame)
    {
        if (!m_director.ok())
            return;
        std::vector<unsigned char> pixels(64 * 32 * 4, 0xA0);
        CCTexture2D* texture = new CCTexture2D();
        texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 32, CCSize(64, 32));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 160 / 4, kItemHeight)), kFrameName);
        texture->release();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    ~Host()
    {
        if (m_director.ok())
            CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
    bool ok() const { return m_director.ok(); }
    void frame() { m_director.frame(); }

    CCScene* scene = nullptr;

private:
    bench::HeadlessDirector m_director;
};

/** Runs the frames, moving by kStep before each; reports time and counters per frame. */
template <class Move>
void runFrames(benchmark::State& state, Host& host, Move move)
{
    // Warm up: the layout, the programs and the buffers settle in the first frames.
    float offset = 0;
    for (int i = 0; i < 30; ++i)
    {
        offset += kStep;
        move(offset, kStep);
        host.frame();
    }
    long frames = 0;
    float step = kStep;
    const long engineBefore = g_engineAllocations.load();
    const long allBefore = g_allAllocations.load();
    const long switchesBefore = g_programSwitches;
    for (auto _ : state)
    {
        if (++frames % kTurn == 0)
            step = -step;
        offset += step;
        move(offset, step);
        host.frame();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(g_engineAllocations.load() - engineBefore) / n;
    state.counters["all_allocs_per_frame"] = static_cast<double>(g_allAllocations.load() - allBefore) / n;
    state.counters["programs_per_frame"] = static_cast<double>(g_programSwitches - switchesBefore) / n;
    state.counters["frame_us"] = benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** The 200 x 300 list at (100, 10) of range(0) items, dragged: a press once, then one move
 *  per frame. */
void BM_ListViewScroll(benchmark::State& state)
{
    Host host;
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    ListView* list = ListView::create();
    list->setSize(CCSize(200, 300));
    list->setPosition(CCPoint(100, 10));
    list->setItemsMargin(kMargin);
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        ImageView* item = ImageView::create();
        item->loadTexture(kFrameName, UI_TEX_TYPE_PLIST);
        list->pushBackCustomItem(item);
    }
    host.scene->addChild(list);
    const float x = 200;
    float y = 100;
    list->handlePressLogic(CCPoint(x, y));
    runFrames(state, host, [&](float, float step) {
        y += step;
        list->handleMoveLogic(CCPoint(x, y));
    });
    list->handleReleaseLogic(CCPoint(x, y));
}
BENCHMARK(BM_ListViewScroll)->Arg(kItems)->Arg(100 * kItems)->Unit(benchmark::kMicrosecond);

/** The items' quads in a column under a node that moves: as sprites (the reference) or, with
 *  `widgets`, as the list's image items themselves (what the items cost without the list). */
void movedColumn(benchmark::State& state, bool widgets)
{
    Host host;
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    CCNode* column = CCNode::create();
    for (int i = 0; i < kItems; ++i)
    {
        CCNode* quad = nullptr;
        if (widgets)
        {
            ImageView* item = ImageView::create();
            item->loadTexture(kFrameName, UI_TEX_TYPE_PLIST);
            quad = item;
        }
        else
        {
            quad = CCSprite::createWithSpriteFrameName(kFrameName);
        }
        quad->setPosition(CCPoint(100, 300 - kItemHeight / 2 - i * (kItemHeight + kMargin)));
        column->addChild(quad);
    }
    host.scene->addChild(column);
    const CCPoint origin(100, 10);
    column->setPosition(origin);
    runFrames(state, host, [&](float offset, float) { column->setPosition(CCPoint(origin.x, origin.y + offset)); });
}

void BM_MovedNodeReference(benchmark::State& state)
{
    movedColumn(state, false);
}
BENCHMARK(BM_MovedNodeReference)->Unit(benchmark::kMicrosecond);

void BM_MovedImageItems(benchmark::State& state)
{
    movedColumn(state, true);
}
BENCHMARK(BM_MovedImageItems)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::CounterReporter reporter("frame_us");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double list = reporter.value("BM_ListViewScroll/1000") * 1e6;
    const double longList = reporter.value("BM_ListViewScroll/100000") * 1e6;
    const double reference = reporter.value("BM_MovedNodeReference") * 1e6;
    const double items = reporter.value("BM_MovedImageItems") * 1e6;
    if (list > 0 && reference > 0)
        std::printf("list/reference: %.2f (%.1f us vs %.1f us per frame)\n", list / reference, list, reference);
    if (longList > 0 && list > 0 && reference > 0)
        std::printf("100,000-item list/1,000-item list: %.2f (%.1f us per frame, %.2f of the reference)\n",
                    longList / list, longList, longList / reference);
    if (items > 0 && reference > 0)
        std::printf("image items/reference: %.2f (%.1f us per frame)\n", items / reference, items);
    benchmark::Shutdown();
    return 0;
}
