// Texture atlases uploaded every frame: the resident memory of the process and the CPU time
// per frame over 9,000 whole director frames on a headless surface, for two scenes of 6,000
// quads whose atlases all change every frame:
//   - 200 armatures of 30 bones playing a loop, each armature drawing through its own atlas;
//   - 200 sprite batch nodes of 30 sprites whose sprites a Lua function moves every frame.
// Counters: resident MiB and the process heap's resident MiB ([heap] in smaps) after the
// warm-up frames and at the end, the growth, and the microseconds of CPU per frame. Run each
// scene in a process of its own (--benchmark_filter): the memory of one stays with the next.
// atlas_memory_bench.py runs both beside bench_buffer_write_floor, the same writes from a bare
// GL program.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <lua.hpp>

#include "bench/support/HeadlessDirector.h"
#include "bench/support/ProcessMemory.h"
#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "tests/scripting/lua/bindings/BindingScript.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

const double kFrame = 1.0 / 60;
/** 9,000 frames, or LANTERN_BENCH_FRAMES (more than the warm-up) for a shorter run. */
int frameCount()
{
    const char* frames = std::getenv("LANTERN_BENCH_FRAMES");
    const int n = frames ? std::atoi(frames) : 0;
    return n > 120 ? n : 9000;
}
const int kFrames = frameCount();
const int kWarmUp = 120;
const int kOwners = 200;
const int kBones = 30;
const int kSpritesPerBatch = 30;

/** A 256 x 256 texture of one grey; the caller releases it. */
CCTexture2D* greyTexture()
{
    std::vector<unsigned char> pixels(256 * 256 * 4, 0xB0);
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 256, 256, CCSize(256, 256));
    return texture;
}

/** The director on a 480 x 320 surface with a running scene; `frame` runs one whole frame. */
class Host
{
public:
    Host() : m_director(480, 320, kFrame)
    {
        if (!m_director.ok())
            return;
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    bool ok() const { return m_director.ok(); }
    void frame() { m_director.frame(); }

    CCScene* scene = nullptr;

private:
    bench::HeadlessDirector m_director;
};

/** Warm-up frames, then the timed frames; `step` runs before each frame. */
template <class Step>
void runFrames(benchmark::State& state, Host& host, Step step)
{
    int frame = 0;
    for (; frame < kWarmUp; ++frame)
    {
        step(frame);
        host.frame();
    }
    const double before = bench::residentMiB();
    const double heapBefore = bench::heapMiB();
    for (auto _ : state)
    {
        step(frame++);
        host.frame();
    }
    const double after = bench::residentMiB();
    state.counters["rss_start_mib"] = before;
    state.counters["rss_end_mib"] = after;
    state.counters["rss_growth_mib"] = after - before;
    state.counters["heap_start_mib"] = heapBefore;
    state.counters["heap_end_mib"] = bench::heapMiB();
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** The armature "strip": bone 0 the root, the others in a chain below it, each with one frame
 *  of the texture; the movement "swing" loops over 40 frames. */
void registerStrip(CCTexture2D* texture)
{
    CCArmatureData* armature = CCArmatureData::create();
    armature->name = "strip";
    armature->dataVersion = 2.0f;
    CCAnimationData* animation = CCAnimationData::create();
    animation->name = "strip";
    CCMovementData* swing = new CCMovementData();
    swing->name = "swing";
    swing->duration = swing->durationTween = 40;
    swing->durationTo = 0;
    swing->loop = true;
    for (int b = 0; b < kBones; ++b)
    {
        const std::string name = "strip" + std::to_string(b);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::createWithTexture(texture, CCRect((b % 16) * 16, (b / 16) * 16, 12, 12)), (name + ".png").c_str());
        CCBoneData* bone = new CCBoneData();
        bone->init();
        bone->name = name;
        bone->parentName = b ? "strip" + std::to_string(b - 1) : "";
        bone->x = b ? 5 : 0;
        bone->zOrder = b;
        CCSpriteDisplayData* display = CCSpriteDisplayData::create();
        display->displayName = name + ".png";
        bone->addDisplayData(display);
        armature->addBoneData(bone);
        bone->release();

        CCMovementBoneData* track = new CCMovementBoneData();
        track->init();
        track->name = name;
        for (int f = 0; f <= 40; f += 10)
        {
            CCFrameData* key = new CCFrameData();
            key->frameIndex = f;
            key->skewX = key->skewY = 0.15f * std::sin((f + b) * 0.4f);
            key->y = 3 * std::cos((f + b) * 0.4f);
            track->addFrameData(key);
            key->release();
        }
        swing->addMovementBoneData(track);
        track->release();
    }
    animation->addMovement(swing);
    swing->release();
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureData("strip", armature);
    CCArmatureDataManager::sharedArmatureDataManager()->addAnimationData("strip", animation);
}

void BM_ArmatureAtlases(benchmark::State& state)
{
    Host host;
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    CCTexture2D* texture = greyTexture();
    registerStrip(texture);
    texture->release();
    for (int i = 0; i < kOwners; ++i)
    {
        CCArmature* armature = CCArmature::create("strip");
        armature->setPosition(CCPoint(10 + (i % 20) * 23, 10 + (i / 20) * 30));
        host.scene->addChild(armature);
        armature->getAnimation()->play("swing");
        armature->getAnimation()->gotoAndPlay(i % 40);
    }
    runFrames(state, host, [](int) {});
    host.scene->removeAllChildrenWithCleanup(true);
    CCArmatureDataManager::purge();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}
BENCHMARK(BM_ArmatureAtlases)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

/** Moves every sprite of the global `sprites` around its own place; `step(frame)`. */
const char* const kMoveScript =
    "function step(frame)\n"
    "  local t = frame * 0.05\n"
    "  for i = 1, #sprites do\n"
    "    local s, home = sprites[i], homes[i]\n"
    "    s:setPosition(home.x + 4 * math.sin(t + i), home.y + 4 * math.cos(t + i))\n"
    "  end\n"
    "end";

void BM_LuaMovedBatchAtlases(benchmark::State& state)
{
    Host host;
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    test::BindingScript script;
    script.install();
    lua_State* L = script.L;
    CCTexture2D* texture = greyTexture();
    lua_newtable(L);  // sprites
    lua_newtable(L);  // homes
    int n = 0;
    for (int b = 0; b < kOwners; ++b)
    {
        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, kSpritesPerBatch);
        batch->setPosition(CCPoint(10 + (b % 20) * 23, 10 + (b / 20) * 30));
        host.scene->addChild(batch);
        for (int s = 0; s < kSpritesPerBatch; ++s)
        {
            CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect((s % 16) * 16, (s / 16) * 16, 12, 12));
            batch->addChild(sprite);
            ++n;
            script.setGlobal("__sprite", sprite, "CCSprite");
            lua_getglobal(L, "__sprite");
            lua_rawseti(L, -3, n);
            lua_newtable(L);
            lua_pushnumber(L, (s % 5) * 4);
            lua_setfield(L, -2, "x");
            lua_pushnumber(L, (s / 5) * 12);
            lua_setfield(L, -2, "y");
            lua_rawseti(L, -2, n);
        }
    }
    texture->release();
    lua_setglobal(L, "homes");
    lua_setglobal(L, "sprites");
    if (luaL_dostring(L, kMoveScript) != 0)
    {
        state.SkipWithError(lua_tostring(L, -1));
        script.uninstall();
        return;
    }
    lua_getglobal(L, "step");
    const int step = luaL_ref(L, LUA_REGISTRYINDEX);
    bool failed = false;
    runFrames(state, host, [&](int frame) {
        if (failed)
            return;
        lua_rawgeti(L, LUA_REGISTRYINDEX, step);
        lua_pushnumber(L, frame);
        if (lua_pcall(L, 1, 0, 0) != 0)
        {
            state.SkipWithError(lua_tostring(L, -1));
            failed = true;
        }
    });
    luaL_unref(L, LUA_REGISTRYINDEX, step);
    luaL_dostring(L, "sprites, homes, __sprite = nil, nil, nil");
    host.scene->removeAllChildrenWithCleanup(true);
    script.uninstall();
}
BENCHMARK(BM_LuaMovedBatchAtlases)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
