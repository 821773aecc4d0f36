// Skeletons per frame: 50 skeleton nodes of 30 bones each, playing one clip or two clips on two
// layers, against a floor of 1,500 sprites in one batch node posed from C++ each frame. Reports
// the advance and the visit+draw time per frame, draw calls, heap allocations per frame after
// warm-up, and the skeletons/floor ratio of the same run; the build time of a 100-bone
// armature; the build time of armatures of 1,000, 3,000 and 10,000 bones in one parent
// chain, which grows about linearly with the bone count; and the read time of skeleton
// documents of 10,000 to 100,000 bones in one chain, against the same bones as roots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/objects/XMLDataParser.h"
#include "extensions/BoneKit/renderer/CCBoneKit.h"
#include "extensions/BoneKit/renderer/CCDBManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessDirector.h"
#include "textures/CCTextureCache.h"

using namespace lantern;
using boneKit::CCBoneKit;
using boneKit::CCDBManager;

namespace {

// 50 skeletons of 30 bones show 1,500 images, the same number as the floor's sprites. If either
// count or the 30 passed to skeletonXml changes, the others must follow, or the ratio no longer
// compares equal amounts.
const int kSkeletons = 50;
const int kSprites = 1500;
const float kFrame = 1.0f / 60;

// The same angle is written for both skews, which turns the part without shearing it. The pivot of
// 4, 4 is the middle of the 8 x 8 sub-textures.
std::string transform(float x, float y, float skew)
{
    return "<transform x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" skX=\"" +
           std::to_string(skew) + "\" skY=\"" + std::to_string(skew) + "\" scX=\"1\" scY=\"1\" pX=\"4\" pY=\"4\"/>";
}

/** A skeleton "bench" whose armature "rig" has the given bones in a binary tree, one slot and
 *  image per bone, and two clips "a" and "b" moving every bone. */
std::string skeletonXml(int bones)
{
    std::string xml = "<boneKit version=\"2.3\" frameRate=\"24\" name=\"bench\"><armature name=\"rig\">";
    for (int i = 0; i < bones; ++i)
    {
        // Bone 0 is the root and bone i hangs from (i - 1) / 2: bones 1 and 2 from b0, 3 and 4
        // from b1. A parent is therefore written before its children.
        xml += "<bone name=\"b" + std::to_string(i) + "\"" +
               (i ? " parent=\"b" + std::to_string((i - 1) / 2) + "\"" : std::string()) + ">" +
               transform(static_cast<float>(i % 5) * 4, static_cast<float>(i / 5) * 4, 0) + "</bone>";
    }
    xml += "<skin name=\"default\">";
    for (int i = 0; i < bones; ++i)
    {
        // Images cycle through p0 to p3, so slot 5 sits on b5 and shows p1. These names must match
        // the sub-textures in texture.xml. The z value follows the bone index, giving each slot
        // its own depth.
        xml += "<slot name=\"s" + std::to_string(i) + "\" parent=\"b" + std::to_string(i) + "\" z=\"" +
               std::to_string(i) + "\"><display name=\"p" + std::to_string(i % 4) + "\" type=\"image\">" +
               transform(0, 0, 0) + "</display></slot>";
    }
    xml += "</skin>";
    for (const char* clip : {"a", "b"})
    {
        // The two clips turn the bones in opposite directions by different amounts, so blending
        // them gives a pose that neither has alone.
        const float turn = clip[0] == 'a' ? 30 : -45;
        xml += std::string("<animation name=\"") + clip + "\" duration=\"24\" scale=\"1\" fadeInTime=\"0.3\" loop=\"0\">";
        for (int i = 0; i < bones; ++i)
        {
            const float x = static_cast<float>(i % 5) * 4;
            const float y = static_cast<float>(i / 5) * 4;
            // Two frames of 12 fill the clip's duration of 24, which is one second at the
            // document's frame rate. The first holds the bone's own x and y unturned; the second
            // moves it 2 to the right and turns it, so each bone has something to interpolate.
            xml += "<timeline name=\"b" + std::to_string(i) + "\" scale=\"1\" offset=\"0\">"
                   "<frame duration=\"12\" tweenEasing=\"0\" displayIndex=\"0\" z=\"0\">" + transform(x, y, 0) +
                   "</frame><frame duration=\"12\" tweenEasing=\"0\" displayIndex=\"0\" z=\"0\">" +
                   transform(x + 2, y, turn) + "</frame></timeline>";
        }
        xml += "</animation>";
    }
    return xml + "</armature></boneKit>";
}

/** Skeleton, atlas and a 16 x 16 image of four 8 x 8 sub-textures, written once per process. */
class Files
{
public:
    // The local static writes the files on the first call; later calls return the same folder.
    static Files& get()
    {
        static Files files;
        return files;
    }
    std::string dir;

private:
    Files()
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/bonekit-bench-XXXXXX";
        dir = mkdtemp(pattern);
        // Each stream is a temporary that is closed at the end of its statement, so the file is
        // complete before anything loads it.
        std::ofstream(dir + "/skeleton.xml") << skeletonXml(30);
        std::ofstream(dir + "/big.xml") << skeletonXml(100);
        std::ofstream(dir + "/texture.xml")
            << "<TextureAtlas name=\"bench\" imagePath=\"atlas.png\">"
               "<SubTexture name=\"p0\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>"
               "<SubTexture name=\"p1\" x=\"8\" y=\"0\" width=\"8\" height=\"8\"/>"
               "<SubTexture name=\"p2\" x=\"0\" y=\"8\" width=\"8\" height=\"8\"/>"
               "<SubTexture name=\"p3\" x=\"8\" y=\"8\" width=\"8\" height=\"8\"/></TextureAtlas>";
        // 16 x 16 pixels of four bytes make 1,024 bytes, all 200, so the four sub-textures look
        // alike.
        std::vector<unsigned char> rgba(16 * 16 * 4, 200);
        CCImage image;
        image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 16, 16, 8);
        image.saveToFile((dir + "/atlas.png").c_str(), false);
    }
};

// Converts to a floating-point count, so fractions of a microsecond are kept when many short spans
// are added up.
double micros(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Builds the skeleton scene and the sprite scene under one director, then draws both in each
// iteration and times them separately. Drawing them in turn exposes both sides to the same
// conditions, which makes the ratio steadier than two separate runs would.
void BM_SkeletonsAgainstSpriteFloor(benchmark::State& state)
{
    const bool twoLayers = state.range(0) == 2;
    // Declared first, so it is destroyed last and the GL context outlives the scenes and textures
    // released at the end.
    bench::HeadlessDirector host(480, 320, kFrame);
    if (!host.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    const std::string dir = Files::get().dir;
    // Catches the autoreleased objects of the setup. Both scenes are retained, so they outlive the
    // pop, and they keep their children alive behind the raw pointers in nodes and sprites.
    CCPoolManager::sharedPoolManager()->push();
    CCDBManager::getInstance()->loadData(dir + "/skeleton.xml", dir + "/texture.xml", "bench", "bench");

    CCScene* skeletons = CCScene::create();
    skeletons->retain();
    std::vector<CCBoneKit*> nodes;
    for (int i = 0; i < kSkeletons; ++i)
    {
        CCBoneKit* node = CCBoneKit::createByName("rig", "", "bench");
        if (!node)
        {
            state.SkipWithError("skeleton did not build");
            return;
        }
        // Ten skeletons to a row: number 23 lands at x = 40 + 3 * 44 = 172, y = 300 - 2 * 60 =
        // 180. The five rows run from y = 300 down to 60, inside the 480 x 320 surface.
        node->setPosition(CCPoint(static_cast<float>(40 + (i % 10) * 44), static_cast<float>(300 - (i / 10) * 60)));
        node->gotoAndPlay("a", 0, -1, boneKit::NaN, 0);
        if (twoLayers)
        {
            // A second layer fading in over the first, so both blend every frame.
            node->gotoAndPlay("b", 10, -1, boneKit::NaN, 1, "", "sameLayer");
        }
        skeletons->addChild(node);
        nodes.push_back(node);
    }

    CCScene* floor = CCScene::create();
    floor->retain();
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage((dir + "/atlas.png").c_str());
    // The capacity is the final sprite count, so the batch need not grow while it is filled. The
    // sprites use the batch's own texture, as a batch node requires.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, kSprites);
    floor->addChild(batch);
    std::vector<CCSprite*> sprites;
    for (int i = 0; i < kSprites; ++i)
    {
        // Alternates between the two sub-textures in the top row, at x = 0 and x = 8.
        CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect(static_cast<float>((i % 2) * 8), 0, 8, 8));
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    CCPoolManager::sharedPoolManager()->pop();

    float t = 0;
    long advanceAllocations = 0;
    // Runs one skeleton frame in two timed parts, the advance and then the visit with its draw.
    // The times are added to the caller's totals, while draws is overwritten and so holds the
    // latest frame's count.
    auto skeletonFrame = [&](double& advance, double& draw, unsigned& draws) {
        const auto start = std::chrono::steady_clock::now();
        const long before = g_allocations.load();
        // The nodes are updated directly and not through the scheduler, so this part holds the
        // animation work and no dispatch cost.
        for (CCBoneKit* node : nodes)
        {
            node->update(kFrame);
        }
        advanceAllocations += g_allocations.load() - before;
        const auto advanced = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        // Reset just before the visit, so the value read after it counts the skeletons' draw calls
        // alone.
        g_uNumberOfDraws = 0;
        skeletons->visit();
        // Waits until GL has finished. Without it the draw time would cover only the issuing of
        // commands, and the rest could spill into the floor's time.
        glFinish();
        draws = g_uNumberOfDraws;
        const auto drawn = std::chrono::steady_clock::now();
        advance += micros(advanced - start);
        draw += micros(drawn - advanced);
    };
    // Gives every sprite a new position, rotation and scale each frame, so that no transform can
    // be reused from the frame before. Posing and drawing are timed together by the caller.
    auto floorFrame = [&]() {
        t += kFrame;
        for (int i = 0; i < kSprites; ++i)
        {
            CCSprite* sprite = sprites[static_cast<size_t>(i)];
            const float phase = t + static_cast<float>(i) * 0.01f;
            // 60 columns 8 apart and 25 rows 12 apart fill the surface. Sprite 125 is in column 5,
            // row 2, so it circles around (40, 24) at a radius of 4.
            sprite->setPosition(CCPoint(static_cast<float>(i % 60) * 8 + std::sin(phase) * 4,
                                        static_cast<float>(i / 60) * 12 + std::cos(phase) * 4));
            // The factor turns radians into degrees, since phase also feeds sin and cos.
            sprite->setRotation(phase * 57.29578f);
            sprite->setScale(1 + 0.2f * std::sin(phase));
        }
        glClear(GL_COLOR_BUFFER_BIT);
        floor->visit();
        glFinish();
    };

    double warmAdvance = 0, warmDraw = 0;
    unsigned draws = 0;
    // 30 unmeasured frames let caches and buffers reach their working size. Their times go into
    // totals that are never reported.
    for (int i = 0; i < 30; ++i)
    {
        skeletonFrame(warmAdvance, warmDraw, draws);
        floorFrame();
    }
    double advance = 0, draw = 0, floorTime = 0;
    long allocations = 0;
    // The lambda adds to this variable by reference, so the warm-up's allocations have to be
    // cleared here or they would count towards the average.
    advanceAllocations = 0;
    long frames = 0;
    for (auto _ : state)
    {
        // Spans the advance and the draw, so this total includes the part that the lambda counts
        // for the advance on its own.
        const long before = g_allocations.load();
        skeletonFrame(advance, draw, draws);
        allocations += g_allocations.load() - before;
        const auto start = std::chrono::steady_clock::now();
        floorFrame();
        floorTime += micros(std::chrono::steady_clock::now() - start);
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["advance_us"] = advance / n;
    state.counters["visit_draw_us"] = draw / n;
    state.counters["draws"] = draws;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["advance_allocs_per_frame"] = static_cast<double>(advanceAllocations) / n;
    state.counters["floor_us"] = floorTime / n;
    // Compares the full cost of the skeletons, advance plus draw, with the floor's posing and
    // drawing. With 300 us, 500 us and 400 us the result is 2, meaning that the skeletons cost
    // twice as much.
    state.counters["skeletons_per_floor"] = (advance + draw) / floorTime;
    std::printf("%d skeletons x 30 bones, %s: advance %.1f us, visit+draw %.1f us, %u draws, %.2f allocations/frame "
                "(%.2f in the advance); "
                "floor (%d sprites) %.1f us; skeletons/floor %.2f\n",
                kSkeletons, twoLayers ? "two layers" : "one layer", advance / n, draw / n, draws,
                static_cast<double>(allocations) / n, static_cast<double>(advanceAllocations) / n, kSprites, floorTime / n, (advance + draw) / floorTime);

    // The scenes go before the manager that holds the loaded skeleton and atlas data, and both go
    // while the director is still up.
    skeletons->release();
    floor->release();
    CCDBManager::destroyInstance();
}
// A fixed count gives both variants the same stretch of animation: 600 frames of 1/60 s are ten
// seconds. It also avoids repeating the costly setup while the library searches for a count.
BENCHMARK(BM_SkeletonsAgainstSpriteFloor)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BuildArmature100Bones(benchmark::State& state)
{
    bench::HeadlessDirector host(64, 64, kFrame);
    if (!host.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    const std::string dir = Files::get().dir;
    // Loading happens once, outside the loop, so parsing is not measured. The names "big" and
    // "bench" given here are the ones that buildArmature must be called with.
    CCDBManager::getInstance()->loadData(dir + "/big.xml", dir + "/texture.xml", "big", "bench");
    for (auto _ : state)
    {
        // A pool per iteration frees what the build autoreleases, so memory does not pile up over
        // the run. The delete and the pop are inside the timing, unlike in BM_BuildChainedBones.
        CCPoolManager::sharedPoolManager()->push();
        boneKit::Armature* armature =
            CCDBManager::getInstance()->getFactory().buildArmature("rig", "", "big", "bench", "");
        // Marks the pointer as used, so the compiler cannot treat the result as dead.
        benchmark::DoNotOptimize(armature);
        delete armature;
        CCPoolManager::sharedPoolManager()->pop();
    }
    CCDBManager::destroyInstance();
}
BENCHMARK(BM_BuildArmature100Bones)->Unit(benchmark::kMicrosecond);

/** A skeleton "chain<n>" whose armature "rig" has n bones, each the child of the one before,
 *  without slots or clips. */
std::string chainXml(int bones)
{
    std::string xml = "<boneKit version=\"2.3\" frameRate=\"24\" name=\"chain" + std::to_string(bones) +
                      "\"><armature name=\"rig\">";
    for (int i = 0; i < bones; ++i)
    {
        // Bone i names bone i - 1 as its parent, so the depth equals the bone count. That is the
        // worst case for work that walks up or down the hierarchy. The small turn on each bone
        // adds up along the chain.
        xml += "<bone name=\"b" + std::to_string(i) + "\"" +
               (i ? " parent=\"b" + std::to_string(i - 1) + "\"" : std::string()) + ">" + transform(1, 0, 0.01f) +
               "</bone>";
    }
    return xml + "</armature></boneKit>";
}

void BM_BuildChainedBones(benchmark::State& state)
{
    const int bones = static_cast<int>(state.range(0));
    bench::HeadlessDirector host(64, 64, kFrame);
    if (!host.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    // The bone count is part of the name, so each size has its own file and its own entry in the
    // manager.
    const std::string name = "chain" + std::to_string(bones);
    const std::string file = Files::get().dir + "/" + name + ".xml";
    std::ofstream(file) << chainXml(bones);
    CCDBManager::getInstance()->loadData(file, "", name, "");
    for (auto _ : state)
    {
        CCPoolManager::sharedPoolManager()->push();
        boneKit::Armature* armature = CCDBManager::getInstance()->getFactory().buildArmature("rig", "", name, "", "");
        benchmark::DoNotOptimize(armature);
        // From here to ResumeTiming the clock is stopped: the check, the deletion and the drain of
        // the pool are left out, and what remains is essentially the build.
        state.PauseTiming();
        // The null test comes first because memberBones is read through the pointer. Comparing the
        // count catches a build that dropped bones and would otherwise look fast.
        if (!armature || armature->memberBones.size() != static_cast<size_t>(bones))
        {
            state.SkipWithError("chain did not build");
        }
        delete armature;
        CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    CCDBManager::destroyInstance();
}
BENCHMARK(BM_BuildChainedBones)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

/** Reads a skeleton document of n bones from text: one parent chain (range 1 = 1), or the
 *  reference of the same bones each a root (range 1 = 0). */
void BM_ReadBones(benchmark::State& state)
{
    const int bones = static_cast<int>(state.range(0));
    std::string xml = chainXml(bones);
    if (state.range(1) == 0)
    {
        // Cuts the parent attribute out of each bone. The search text is 9 characters long, so at
        // + 9 is the start of the value, and the erase runs through the closing quote: for
        // parent="b0" with its leading space that is 12 characters. The search resumes at the same
        // position, because the rest of the text has moved up to it.
        for (size_t at = xml.find(" parent=\""); at != std::string::npos; at = xml.find(" parent=\"", at))
        {
            xml.erase(at, xml.find('"', at + 9) + 1 - at);
        }
    }
    // Each pass parses the text and then builds the skeleton data from it, so both are in the
    // measured time, as is freeing them at the end of the pass. Making the text is not.
    for (auto _ : state)
    {
        tinyxml2::XMLDocument document;
        document.Parse(xml.c_str(), xml.size());
        boneKit::XMLDataParser parser;
        // The parser's result is owned here and freed at the end of each pass.
        std::unique_ptr<boneKit::SkeletonData> data(parser.parseSkeletonData(document.RootElement()));
        // A null result is caught before the armature list is read. The bone count must match in
        // both variants, since removing the parents changes the structure but not the number of
        // bones.
        if (!data || data->armatureDataList.at(0)->boneDataList.size() != static_cast<size_t>(bones))
        {
            state.SkipWithError("skeleton did not read");
        }
    }
    state.SetLabel(state.range(1) ? "chain" : "roots (reference)");
}
// Pairs each size with 0 and 1, giving six runs. The roots variant of a size is the yardstick for
// its chain: extra time there comes from the parent links, in the longer text and in resolving
// them. Each run makes a single pass.
BENCHMARK(BM_ReadBones)
    ->ArgsProduct({{10000, 30000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
