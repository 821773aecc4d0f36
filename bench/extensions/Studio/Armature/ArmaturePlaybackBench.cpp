// Armature playback: 100 armatures of 30 bones (depth 4, one sprite each on one atlas) playing a
// looping 60-frame movement with key frames every 5 frames and colour tweens on a third of the
// bones, 600 frames at 1/60 on a headless surface. Reports ns per bone per frame for the update,
// the draw and both, draw calls per frame and heap allocations per steady frame, once with the
// armatures on a plain node and once under one batch node. The floor is the same 3,000 sprites
// in one sprite batch node, posed from C++ every frame; armature/floor is printed at the end.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/display/CCBatchNode.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCGL.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/AllocationCounter.h"
#include "support/CounterReporter.h"
#include "support/HeadlessDirector.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::extension;

namespace {
long g_drawCalls = 0;
// Allocations made inside the GL driver, kept apart from the engine's.
long g_driverAllocations = 0;
}

// Counts the draw calls of the whole process; the real entry point does the work.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    typedef void (*DrawElements)(GLenum, GLsizei, GLenum, const void*);
    static DrawElements real = reinterpret_cast<DrawElements>(dlsym(RTLD_NEXT, "glDrawElements"));
    ++g_drawCalls;
    const long before = g_allocations.load();
    real(mode, count, type, indices);
    g_driverAllocations += g_allocations.load() - before;
}

// The atlases upload their quads through here.
extern "C" void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    typedef void (*BufferData)(GLenum, GLsizeiptr, const void*, GLenum);
    static BufferData real = reinterpret_cast<BufferData>(dlsym(RTLD_NEXT, "glBufferData"));
    const long before = g_allocations.load();
    real(target, size, data, usage);
    g_driverAllocations += g_allocations.load() - before;
}

namespace {

const float kFrame = 1.0f / 60;
const int kArmatures = 100;
const int kBones = 30;
const int kFrames = 600;
const int kWarmUp = 60;

/** The parent of bone i in a tree of depth 4: 1 root, 3, 9 and 17 bones below it. */
int parentOf(int i)
{
    if (i == 0)
        return -1;
    if (i <= 3)
        return 0;
    if (i <= 12)
        return 1 + (i - 4) / 3;
    return 4 + (i - 13) % 9;
}

std::string boneName(int i)
{
    return "bone" + std::to_string(i);
}

std::string frameName(int i)
{
    return "bone" + std::to_string(i) + ".png";
}

/** The sprite frames on one 512x512 texture and the armature "rig" with its movement "loop". */
void registerRig()
{
    std::vector<unsigned char> pixels(512 * 512 * 4, 0xC0);
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 512, 512, CCSize(512, 512));
    for (int i = 0; i < kBones; ++i)
    {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::createWithTexture(texture, CCRect((i % 8) * 64, (i / 8) * 64, 16, 16)), frameName(i).c_str());
    }
    texture->release();

    CCArmatureData* armature = CCArmatureData::create();
    armature->name = "rig";
    armature->dataVersion = 2.0f;
    CCAnimationData* animation = CCAnimationData::create();
    animation->name = "rig";
    CCMovementData* movement = new CCMovementData();
    movement->name = "loop";
    movement->duration = 60;
    movement->durationTween = 60;
    movement->durationTo = 0;
    movement->loop = true;
    for (int i = 0; i < kBones; ++i)
    {
        CCBoneData* bone = new CCBoneData();
        bone->init();
        bone->name = boneName(i);
        bone->parentName = parentOf(i) < 0 ? "" : boneName(parentOf(i));
        bone->x = i == 0 ? 0 : 6;
        bone->y = i == 0 ? 0 : 2;
        bone->zOrder = i;
        CCSpriteDisplayData* display = CCSpriteDisplayData::create();
        display->displayName = frameName(i);
        bone->addDisplayData(display);
        armature->addBoneData(bone);
        bone->release();

        CCMovementBoneData* track = new CCMovementBoneData();
        track->init();
        track->name = bone->name;
        for (int f = 0; f < 60; f += 5)
        {
            CCFrameData* frame = new CCFrameData();
            frame->frameIndex = f;
            const float phase = (f + i) * 0.3f;
            frame->x = 2 * std::sin(phase);
            frame->y = 2 * std::cos(phase);
            frame->skewX = 0.2f * std::sin(phase);
            frame->skewY = -frame->skewX;
            if (i % 3 == 0)
                frame->setColor(ccc4(255, (f * 4) % 256, 255 - (f * 4) % 256, f % 10 ? 255 : 160));
            track->addFrameData(frame);
            frame->release();
        }
        movement->addMovementBoneData(track);
        track->release();
    }
    animation->addMovement(movement);
    movement->release();
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureData("rig", armature);
    manager->addAnimationData("rig", animation);
}

/** The director on a 320x240 surface with the rig registered; torn down on destruction. */
class Host
{
public:
    Host() : m_director(320, 240, kFrame)
    {
        if (!m_director.ok())
            return;
        CCPoolManager::sharedPoolManager()->push();
        registerRig();
        m_root = CCNode::create();
        m_root->retain();
        // One frame through the director sets the projection and the GL state up.
        m_scene = CCScene::create();
        m_scene->retain();
        CCDirector::sharedDirector()->runWithScene(m_scene);
        m_director.frame();
    }

    ~Host()
    {
        if (!m_director.ok())
            return;
        CC_SAFE_RELEASE(m_root);
        CC_SAFE_RELEASE(m_scene);
        CCPoolManager::sharedPoolManager()->pop();
        CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }

    bool ok() const { return m_director.ok(); }
    CCNode* root() const { return m_root; }

    /** The scene as the director draws it, waited for. */
    void draw()
    {
        long before = g_allocations.load();
        glClear(GL_COLOR_BUFFER_BIT);
        g_driverAllocations += g_allocations.load() - before;
        m_root->visit();
        before = g_allocations.load();
        glFinish();
        g_driverAllocations += g_allocations.load() - before;
    }

private:
    bench::HeadlessDirector m_director;
    CCNode* m_root = nullptr;
    CCScene* m_scene = nullptr;
};

/** The 100 armatures playing "loop", on the root or under one batch node. */
std::vector<CCArmature*> addArmatures(CCNode* root, bool batched)
{
    CCNode* parent = root;
    if (batched)
    {
        parent = CCBatchNode::create();
        root->addChild(parent);
    }
    std::vector<CCArmature*> armatures;
    for (int i = 0; i < kArmatures; ++i)
    {
        CCArmature* armature = CCArmature::create("rig");
        armature->setPosition(CCPoint(20 + (i % 10) * 30, 20 + (i / 10) * 22));
        parent->addChild(armature);
        armature->getAnimation()->play("loop");
        // Different phases, so that the instances do not change segment in the same frame.
        armature->getAnimation()->gotoAndPlay(i % 60);
        armatures.push_back(armature);
    }
    return armatures;
}

enum Part
{
    kUpdate,
    kDraw,
    kBoth,
};

/** Counters: ns per bone per frame (thread CPU time), the engine's heap allocations per frame
 *  (those inside the GL driver apart), draw calls per frame. */
void report(benchmark::State& state, long units, long allocations, long driverAllocations, long draws)
{
    state.counters["ns_per_bone_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * units,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations - driverAllocations) / static_cast<double>(state.iterations());
    state.counters["gl_allocs_per_frame"] =
        static_cast<double>(driverAllocations) / static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
}

void playback(benchmark::State& state, Part part)
{
    Host host;
    if (!host.ok())
    {
        state.SkipWithError("no headless GL surface");
        return;
    }
    const bool batched = state.range(0) != 0;
    std::vector<CCArmature*> armatures = addArmatures(host.root(), batched);
    for (int i = 0; i < kWarmUp; ++i)
    {
        for (CCArmature* armature : armatures)
            armature->update(kFrame);
        host.draw();
    }

    const long allocationsBefore = g_allocations.load();
    const long driverBefore = g_driverAllocations;
    const long drawsBefore = g_drawCalls;
    for (auto _ : state)
    {
        if (part != kDraw)
        {
            for (CCArmature* armature : armatures)
                armature->update(kFrame);
        }
        if (part != kUpdate)
            host.draw();
    }
    report(state, kArmatures * kBones, g_allocations.load() - allocationsBefore, g_driverAllocations - driverBefore,
           g_drawCalls - drawsBefore);
}

void BM_ArmatureUpdate(benchmark::State& state)
{
    playback(state, kUpdate);
}
void BM_ArmatureDraw(benchmark::State& state)
{
    playback(state, kDraw);
}
void BM_ArmatureUpdateAndDraw(benchmark::State& state)
{
    playback(state, kBoth);
}
BENCHMARK(BM_ArmatureUpdate)->Arg(0)->Arg(1)->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmatureDraw)->Arg(0)->Arg(1)->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmatureUpdateAndDraw)->Arg(0)->Arg(1)->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The floor: the same 3,000 sprites in one sprite batch node, posed from C++ every frame.
void BM_SpriteBatchFloor(benchmark::State& state)
{
    Host host;
    if (!host.ok())
    {
        state.SkipWithError("no headless GL surface");
        return;
    }
    CCSpriteFrame* first = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName(0).c_str());
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(first->getTexture(), kArmatures * kBones);
    host.root()->addChild(batch);
    std::vector<CCSprite*> sprites;
    for (int i = 0; i < kArmatures * kBones; ++i)
    {
        CCSprite* sprite = CCSprite::createWithSpriteFrameName(frameName(i % kBones).c_str());
        batch->addChild(sprite, i % kBones);
        sprites.push_back(sprite);
    }

    int frame = 0;
    auto pose = [&]() {
        for (size_t i = 0; i < sprites.size(); ++i)
        {
            const float phase = (frame + i) * 0.05f;
            CCSprite* sprite = sprites[i];
            sprite->setPosition(CCPoint(20 + (i / kBones % 10) * 30 + 6 * std::sin(phase),
                                        20 + (i / kBones / 10) * 22 + 6 * std::cos(phase)));
            sprite->setRotation(10 * std::sin(phase));
            if (i % 3 == 0)
                sprite->setOpacity(static_cast<GLubyte>(200 + 55 * std::sin(phase)));
        }
        ++frame;
    };
    for (int i = 0; i < kWarmUp; ++i)
    {
        pose();
        host.draw();
    }

    const long allocationsBefore = g_allocations.load();
    const long driverBefore = g_driverAllocations;
    const long drawsBefore = g_drawCalls;
    for (auto _ : state)
    {
        pose();
        host.draw();
    }
    report(state, kArmatures * kBones, g_allocations.load() - allocationsBefore, g_driverAllocations - driverBefore,
           g_drawCalls - drawsBefore);
}
BENCHMARK(BM_SpriteBatchFloor)->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::CounterReporter reporter("ns_per_bone_frame");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.value("BM_SpriteBatchFloor/iterations:600/repeats:3") * 1e9;
    for (const char* variant : {"0", "1"})
    {
        const double armature =
            reporter.value(std::string("BM_ArmatureUpdateAndDraw/") + variant + "/iterations:600/repeats:3") * 1e9;
        if (armature > 0 && floor > 0)
            std::printf("armature/floor %s: %.2f (medians: %.1f ns vs %.1f ns per bone per frame)\n",
                        *variant == '1' ? "under one batch node" : "on a plain node", armature / floor, armature, floor);
    }
    benchmark::Shutdown();
    return 0;
}
