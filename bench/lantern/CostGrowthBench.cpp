// Operations on what a script builds, each at a count N and 10 N: the cost of one operation
// should not grow with the count. Prints the cost per operation at both counts and their
// ratio (1 for a flat cost, about 10 for a walk of everything built so far per operation).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../tests/lantern/tilemap_parallax_nodes/TMXTestSupport.h"

#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveBy.h"
#include "actions/CCSequence.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/PlistValue.h"
#include "platform/CCImage.h"
#include "platform/linux/PlistXmlWriter.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "support/CounterReporter.h"
#include "support/HeadlessSurface2D.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace lantern;
using host::PlistValue;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/** Runs `once(n)` (which builds what it needs untimed and returns the seconds of its n timed
 *  operations) each iteration; reports the fastest run as microseconds per operation. */
template <typename Once>
void perOperation(benchmark::State& state, Once once)
{
    const int n = static_cast<int>(state.range(0));
    double best = 1e30;
    for (auto _ : state)
    {
        CCPoolManager::sharedPoolManager()->push();
        const double seconds = once(n);
        CCPoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    state.counters["us_per_op"] = best * 1e6 / n;
}

// runAction of many actions on one node: the manager's addAction.
double runActions(int n)
{
    CCActionManager* manager = new CCActionManager();
    CCNode* node = CCNode::create();
    std::vector<CCAction*> actions;
    for (int i = 0; i < n; ++i)
        actions.push_back(CCMoveBy::create(100, CCPoint(1, 1)));
    const Clock::time_point start = Clock::now();
    for (CCAction* action : actions)
        manager->addAction(action, node, false);
    const double seconds = secondsSince(start);
    manager->release();
    return seconds;
}

// unscheduleScriptEntry, oldest first.
double unscheduleScriptEntries(int n)
{
    CCScheduler* scheduler = new CCScheduler();
    std::vector<unsigned int> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(scheduler->scheduleScriptFunc(1 + i, 0, false));
    const Clock::time_point start = Clock::now();
    for (unsigned int id : ids)
        scheduler->unscheduleScriptEntry(id);
    const double seconds = secondsSince(start);
    scheduler->update(0);
    scheduler->release();
    return seconds;
}

// removeNodeEventListener, oldest first.
double removeListeners(int n)
{
    CCNode* node = CCNode::create();
    std::vector<unsigned int> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(static_cast<unsigned int>(node->addScriptEventListener(NODE_ENTER_FRAME_EVENT, 1 + i)));
    const Clock::time_point start = Clock::now();
    for (unsigned int id : ids)
        node->removeScriptEventListener(id);
    return secondsSince(start);
}

// registerScriptObserver: one target under many names, and many targets under one name.
double registerObservers(int n)
{
    CCNotificationCenter* center = new CCNotificationCenter();
    CCNode* target = CCNode::create();
    std::vector<std::string> names;
    std::vector<CCNode*> targets;
    for (int i = 0; i < n; ++i)
    {
        names.push_back("name" + std::to_string(i));
        targets.push_back(CCNode::create());
    }
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < n; ++i)
    {
        center->registerScriptObserver(target, 0, names[i].c_str());
        center->registerScriptObserver(targets[i], 0, "hit");
    }
    const double seconds = secondsSince(start) / 2;
    center->release();
    return seconds;
}

std::vector<std::string> keys(int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("key" + std::to_string(i));
    return out;
}

// A dictionary of user defaults: a set and a get of every key.
double setAndFindKeys(int n)
{
    const std::vector<std::string> names = keys(n);
    PlistValue dictionary = PlistValue::makeDictionary();
    const PlistValue value = PlistValue::makeString("value");
    const Clock::time_point start = Clock::now();
    for (const std::string& key : names)
        dictionary.set(key, value);
    size_t found = 0;
    for (const std::string& key : names)
        found += dictionary.find(key) != nullptr;
    benchmark::DoNotOptimize(found);
    return secondsSince(start) / 2;
}

// The next start: the saved file read back and every key got.
double loadAndFindKeys(int n)
{
    const std::vector<std::string> names = keys(n);
    PlistValue dictionary = PlistValue::makeDictionary();
    for (const std::string& key : names)
        dictionary.appendEntry(key, PlistValue::makeString("value"));
    const std::string xml = host::PlistXmlWriter::toXml(dictionary);
    const Clock::time_point start = Clock::now();
    PlistValue back;
    PlistValue::parse(xml.data(), xml.size(), back);
    size_t found = 0;
    for (const std::string& key : names)
        found += back.find(key) != nullptr;
    benchmark::DoNotOptimize(found);
    return secondsSince(start);
}

// The first sortAllChildren of many children with 1000 z orders, per child.
double firstSortOfChildren(int n)
{
    CCNode* parent = CCNode::create();
    for (int i = 0; i < n; ++i)
        parent->addChild(CCNode::create(), (i * 7919) % 1000);
    const Clock::time_point start = Clock::now();
    parent->sortAllChildren();
    return secondsSince(start);
}

// The first sort of a scene's touchable nodes (registration order, stamps of a visit).
double firstSortOfTouchables(int n)
{
    CCScene* scene = CCScene::create();
    CCArray* nodes = CCArray::createWithCapacity(static_cast<unsigned int>(n));
    for (int i = 0; i < n; ++i)
    {
        CCNode* node = CCNode::create();
        CCNode::g_drawOrder = (i * 7919) % 1000;
        node->visit();
        nodes->addObject(node);
    }
    const Clock::time_point start = Clock::now();
    scene->sortAllTouchableNodes(nodes);
    return secondsSince(start);
}

// addChild down a chain, each node the child of the one before (within the bound on a tree's
// depth, 1000 nodes).
double addChildDownAChain(int n)
{
    CCNode* top = CCNode::create();
    std::vector<CCNode*> nodes;
    for (int i = 0; i < n; ++i)
        nodes.push_back(CCNode::create());
    const Clock::time_point start = Clock::now();
    CCNode* at = top;
    for (CCNode* node : nodes)
    {
        at->addChild(node);
        at = node;
    }
    return secondsSince(start);
}

// A chain of user objects built from its tail, each new node taking the chain so far: a link's
// walk is bounded (CCOwnershipWalk::kMaxDepth), past which the link is refused and a new chain
// starts.
double chainUserObjects(int n)
{
    std::vector<CCNode*> nodes;
    for (int i = 0; i < n; ++i)
        nodes.push_back(CCNode::create());
    const Clock::time_point start = Clock::now();
    for (int i = 1; i < n; ++i)
        nodes[i]->setUserObject(nodes[i - 1]);
    return secondsSince(start);
}

// A layer of n nodes taken out of one parent and added to another, per node: addChild's one
// walk of the layer.
double reparentLayer(int n)
{
    CCNode* from = CCNode::create();
    CCNode* to = CCNode::create();
    CCNode* layer = CCNode::create();
    from->addChild(layer);
    for (int i = 0; i < n; ++i)
        layer->addChild(CCNode::create());
    const Clock::time_point start = Clock::now();
    layer->removeFromParentAndCleanup(false);
    to->addChild(layer);
    return secondsSince(start);
}

// The GL surface of the tile and texture rows, made once and ended before the process ends.
std::unique_ptr<bench::HeadlessSurface2D> g_surface;

const char* kTileset = "cost-tiles.png";

/** A layer 100 cells wide whose first n cells are empty, on a 64-tile set (one tile in the last
 *  row, since a layer without tiles draws nothing); null without GL. */
CCTMXLayer* emptyLayer(int n)
{
    if (!g_surface)
        g_surface.reset(new bench::HeadlessSurface2D(64));
    if (!g_surface->ok())
        return nullptr;
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    if (!cache->textureForKey(kTileset))
    {
        std::vector<unsigned char> pixels(64 * 64 * 4, 200);
        CCImage image;
        image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()), kFmtRawData, 64, 64, 8);
        cache->addUIImage(&image, kTileset);
    }
    const int w = 100, h = (n + w - 1) / w + 1;
    std::vector<uint32_t> cells(static_cast<size_t>(w) * h, 0);
    cells.back() = 1;
    const std::string text = test::tmx::map(
        std::string("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"") + kTileset
            + "\"/></tileset>\n" + test::tmx::layer("l", w, h, test::tmx::data(cells)),
        w, h, 8, 8);
    CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(text.c_str(), "");
    return map ? map->layerNamed("l") : nullptr;
}

/** The first n cells of a 100-wide layer in an order that places tiles all over it. */
std::vector<CCPoint> shuffledCells(int n)
{
    std::vector<CCPoint> cells;
    for (int i = 0; i < n; ++i)
        cells.push_back(CCPoint(static_cast<float>(i % 100), static_cast<float>(i / 100)));
    std::shuffle(cells.begin(), cells.end(), std::mt19937(7));
    return cells;
}

/** setTileGID of each cell, in the order given; with `sprites`, each tile's sprite is asked for
 *  (tileAt) as it is placed. */
void placeTilesAt(CCTMXLayer* layer, const std::vector<CCPoint>& cells, bool sprites)
{
    for (const CCPoint& cell : cells)
    {
        layer->setTileGID(1 + static_cast<unsigned int>(cell.x) % 64, cell);
        if (sprites)
            benchmark::DoNotOptimize(layer->tileAt(cell));
    }
}

// A level editor placing tiles one by one, all over one layer: setTileGID of empty cells.
double placeTiles(int n)
{
    CCTMXLayer* layer = emptyLayer(n);
    const std::vector<CCPoint> cells = shuffledCells(n);
    const Clock::time_point start = Clock::now();
    if (layer)
        placeTilesAt(layer, cells, false);
    return secondsSince(start);
}

// The same with each tile's sprite asked for as it is placed, then every tile removed.
double placeTilesWithSprites(int n)
{
    CCTMXLayer* layer = emptyLayer(n);
    const std::vector<CCPoint> cells = shuffledCells(n);
    const Clock::time_point start = Clock::now();
    if (layer)
    {
        placeTilesAt(layer, cells, true);
        for (const CCPoint& cell : cells)
            layer->removeTileAt(cell);
    }
    return secondsSince(start) / 2;
}

// A new GID for tiles whose sprites a script holds: setTileGID of cells that have a sprite.
double replaceTilesOfSprites(int n)
{
    CCTMXLayer* layer = emptyLayer(n);
    if (!layer)
        return 0;
    const std::vector<CCPoint> cells = shuffledCells(n);
    placeTilesAt(layer, cells, true);
    const Clock::time_point start = Clock::now();
    for (const CCPoint& cell : cells)
        layer->setTileGID(1 + (static_cast<unsigned int>(cell.x) + 1) % 64, cell);
    return secondsSince(start);
}

// Many cached textures: keyForTexture of each, then removeTexture of each, oldest first.
double findAndRemoveTextures(int n)
{
    if (!g_surface)
        g_surface.reset(new bench::HeadlessSurface2D(64));
    if (!g_surface->ok())
        return 0;
    const unsigned char pixel[4] = {1, 2, 3, 255};
    CCImage image;
    image.initWithImageData(const_cast<unsigned char*>(pixel), 4, kFmtRawData, 1, 1, 8);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    std::vector<CCTexture2D*> textures;
    for (int i = 0; i < n; ++i)
        textures.push_back(cache->addUIImage(&image, ("cost-texture-" + std::to_string(i)).c_str()));
    const Clock::time_point start = Clock::now();
    size_t found = 0;
    for (CCTexture2D* texture : textures)
        found += cache->keyForTexture(texture) != nullptr;
    for (CCTexture2D* texture : textures)
        cache->removeTexture(texture);
    benchmark::DoNotOptimize(found);
    return secondsSince(start) / 2;
}

// A frame of one node's enter-frame listeners, each one-shot and renewed when it runs (a
// listener that removes itself and adds the next), n frames on: the cost of a frame.
double renewedListenerFrames(int n)
{
    const int kListeners = 100;
    CCNode* node = CCNode::create();
    for (int i = 0; i < kListeners; ++i)
        node->addScriptEventListener(NODE_ENTER_FRAME_EVENT, 1 + i);
    int handler = kListeners;
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < n; ++frame)
    {
        node->forEachListener(NODE_ENTER_FRAME_EVENT, [&](CCScriptHandlePair* p) {
            node->removeScriptEventListener(p->listenerId);
            node->addScriptEventListener(NODE_ENTER_FRAME_EVENT, ++handler);
        });
    }
    return secondsSince(start);
}

/** A world, retained, holding n circle bodies apart (none touching), made untimed. */
CCPhysicsWorld* worldOfBodies(int n, std::vector<CCPhysicsBody*>* bodies)
{
    CCPhysicsWorld* world = CCPhysicsWorld::create(0, 0);
    world->retain();
    for (int i = 0; i < n; ++i)
    {
        CCPhysicsBody* body = CCPhysicsBody::create(world, 1, 1);
        body->setPosition(static_cast<float>(i % 256) * 10, static_cast<float>(i / 256) * 10);
        body->addCircleShape(1, 0, 0);
        world->addBody(body);
        if (bodies)
            bodies->push_back(body);
    }
    return world;
}

// removeBody of every body of a world that does not step, in a scattered order.
double removeBodies(int n)
{
    std::vector<CCPhysicsBody*> bodies;
    CCPhysicsWorld* world = worldOfBodies(n, &bodies);
    std::shuffle(bodies.begin(), bodies.end(), std::mt19937(7));
    const Clock::time_point start = Clock::now();
    for (CCPhysicsBody* body : bodies)
        world->removeBody(body, true);
    const double seconds = secondsSince(start);
    world->release();
    return seconds;
}

// removeAllBodies of a world that does not step.
double removeAllBodies(int n)
{
    CCPhysicsWorld* world = worldOfBodies(n, nullptr);
    const Clock::time_point start = Clock::now();
    world->removeAllBodies(true);
    const double seconds = secondsSince(start);
    world->release();
    return seconds;
}

// createCircleBody, apart, into a world that does not step and has had as many made and removed.
double createBodies(int n)
{
    CCPhysicsWorld* world = worldOfBodies(n, nullptr);
    world->removeAllBodies(true);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < n; ++i)
    {
        CCPhysicsBody* body = world->createCircleBody(1, 1, 0, 0);
        body->setPosition(static_cast<float>(i % 256) * 10, static_cast<float>(i / 256) * 10);
    }
    const double seconds = secondsSince(start);
    world->release();
    return seconds;
}

/** A retained world of n circles of radius 5, 9 apart in rows of 256 (each touching its
 *  neighbours), stepped three times, untimed. */
CCPhysicsWorld* denseWorld(int n)
{
    // Made in a pool of its own, as frames before the timed one would: only the world holds
    // the bodies then.
    CCPoolManager::sharedPoolManager()->push();
    CCPhysicsWorld* world = CCPhysicsWorld::create(0, -100);
    world->retain();
    for (int i = 0; i < n; ++i)
        world->createCircleBody(1, 5, static_cast<float>(i % 256) * 9, static_cast<float>(i / 256) * 9);
    for (int i = 0; i < 3; ++i)
        world->step(1.0f / 60);
    CCPoolManager::sharedPoolManager()->pop();
    return world;
}

// One more step of a dense world, per body: what the rows after it are measured against.
double stepDenseWorld(int n)
{
    CCPhysicsWorld* world = denseWorld(n);
    const Clock::time_point start = Clock::now();
    world->step(1.0f / 60);
    const double seconds = secondsSince(start);
    world->release();
    return seconds;
}

// removeAllBodies of a dense world after its steps, then the step that takes them out.
double removeAllThenStep(int n)
{
    CCPhysicsWorld* world = denseWorld(n);
    const Clock::time_point start = Clock::now();
    world->removeAllBodies(true);
    world->step(1.0f / 60);
    const double seconds = secondsSince(start);
    world->release();
    return seconds;
}

// The end of a dense world after its steps: its last release.
double releaseDenseWorld(int n)
{
    CCPhysicsWorld* world = denseWorld(n);
    const Clock::time_point start = Clock::now();
    world->release();
    return secondsSince(start);
}

/** Times kTileEdits edits of a 40,000-cell layer with n tiles placed, in shuffled order: 1000
 *  tiles placed in empty cells (`removing` false), or 1000 of 1000 more placed tiles removed.
 *  The count of the row is the tiles placed, the figure the cost of one edit. */
const int kTileEdits = 1000;
double editTilesAmongPlaced(int n, bool removing)
{
    CCTMXLayer* layer = emptyLayer(40000);
    const std::vector<CCPoint> cells = shuffledCells(40000);
    if (!layer)
        return 0;
    placeTilesAt(layer, std::vector<CCPoint>(cells.begin(), cells.begin() + n + (removing ? kTileEdits : 0)), false);
    const std::vector<CCPoint> edited(cells.begin() + n, cells.begin() + n + kTileEdits);
    const Clock::time_point start = Clock::now();
    if (removing)
    {
        for (const CCPoint& cell : edited)
            layer->setTileGID(0, cell);
    }
    else
    {
        placeTilesAt(layer, edited, false);
    }
    return secondsSince(start) * n / kTileEdits;
}

// setTileGID of empty cells of a layer with n tiles.
double placeTilesAmongPlaced(int n)
{
    return editTilesAmongPlaced(n, false);
}

// setTileGID 0 of tiles of a layer with n more.
double removeTilesAmongPlaced(int n)
{
    return editTilesAmongPlaced(n, true);
}

/** The draw of a layer of n tiles in shuffled cells, per tile; with `edited`, the draw after
 *  kTileEdits tiles placed since the last one (which puts the quads back in cell order). */
double drawLayer(int n, bool edited)
{
    CCTMXLayer* layer = emptyLayer(40000);
    const std::vector<CCPoint> cells = shuffledCells(40000);
    if (!layer)
        return 0;
    placeTilesAt(layer, std::vector<CCPoint>(cells.begin(), cells.begin() + n), false);
    layer->visit();
    if (edited)
        placeTilesAt(layer, std::vector<CCPoint>(cells.begin() + n, cells.begin() + n + kTileEdits), false);
    const Clock::time_point start = Clock::now();
    layer->visit();
    glFinish();
    return secondsSince(start);
}

// A layer's draw, nothing edited since the last.
double drawUneditedLayer(int n)
{
    return drawLayer(n, false);
}

// A layer's draw after edits.
double drawEditedLayer(int n)
{
    return drawLayer(n, true);
}

// CCSequence::create of an array of n actions: n - 1 inits, each of a new sequence over the
// one before.
double foldSequence(int n)
{
    CCArray* delays = CCArray::createWithCapacity(static_cast<unsigned int>(n));
    for (int i = 0; i < n; ++i)
        delays->addObject(CCDelayTime::create(0.0f));
    const Clock::time_point start = Clock::now();
    CCSequence* sequence = CCSequence::create(delays);
    const double seconds = secondsSince(start);
    benchmark::DoNotOptimize(sequence);
    return seconds;
}

struct Row
{
    const char* id;
    const char* name;
    double (*once)(int);
    int n;
};

const Row kRows[] = {
    {"RunAction", "runAction, one node", runActions, 10000},
    {"UnscheduleScriptEntry", "unscheduleScriptEntry", unscheduleScriptEntries, 3000},
    {"RemoveNodeEventListener", "removeNodeEventListener", removeListeners, 3000},
    {"RegisterScriptObserver", "registerScriptObserver", registerObservers, 3000},
    {"UserDefaultSetGet", "user default set/get", setAndFindKeys, 3000},
    {"UserDefaultsLoadGet", "user defaults load+get", loadAndFindKeys, 3000},
    {"FirstSortAllChildren", "first sortAllChildren", firstSortOfChildren, 3000},
    {"FirstSortTouchables", "first sortAllTouchableNodes", firstSortOfTouchables, 3000},
    {"AddChildDownAChain", "addChild down a chain", addChildDownAChain, 90},
    {"ChainUserObjects", "setUserObject, chain from its tail", chainUserObjects, 2000},
    {"ReparentLayer", "re-parent a layer, per node", reparentLayer, 10000},
    {"PlaceTiles", "setTileGID, tiles placed", placeTiles, 3000},
    {"PlaceTilesWithSprites", "setTileGID+tileAt, removeTileAt", placeTilesWithSprites, 3000},
    {"ReplaceTilesOfSprites", "setTileGID of tiles with sprites", replaceTilesOfSprites, 3000},
    {"TextureKeys", "keyForTexture, removeTexture", findAndRemoveTextures, 1000},
    {"RenewedListenerFrame", "frame of renewed listeners", renewedListenerFrames, 2000},
    {"RemoveBody", "removeBody, world not stepping", removeBodies, 6000},
    {"RemoveAllBodies", "removeAllBodies, per body", removeAllBodies, 6000},
    {"CreateCircleBody", "createCircleBody after removals", createBodies, 6000},
    {"FoldSequence", "CCSequence::create of an array", foldSequence, 1000},
    {"StepDenseWorld", "step, dense world, per body", stepDenseWorld, 1600},
    {"RemoveAllThenStep", "removeAllBodies+step, dense", removeAllThenStep, 1600},
    {"ReleaseDenseWorld", "end of a dense world", releaseDenseWorld, 1600},
    {"PlaceTilesAmongPlaced", "setTileGID at N tiles placed", placeTilesAmongPlaced, 3000},
    {"RemoveTilesAmongPlaced", "setTileGID 0 at N tiles placed", removeTilesAmongPlaced, 3000},
    {"DrawLayer", "layer draw, per tile", drawUneditedLayer, 3000},
    {"DrawEditedLayer", "layer draw after 1000 edits", drawEditedLayer, 3000},
};

std::string runName(const Row& row, int n)
{
    return std::string("BM_") + row.id + "/" + std::to_string(n) + "/iterations:3/manual_time";
}

}  // namespace

int main(int argc, char** argv)
{
    for (const Row& row : kRows)
    {
        benchmark::RegisterBenchmark((std::string("BM_") + row.id).c_str(),
                                     [&row](benchmark::State& state) { perOperation(state, row.once); })
            ->Arg(row.n)
            ->Arg(row.n * 10)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::CounterReporter reporter("us_per_op");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%-30s %9s %12s %9s %12s %7s\n", "operation", "N", "us per op", "10 N", "us per op", "ratio");
    for (const Row& row : kRows)
    {
        const double small = reporter.value(runName(row, row.n));
        const double large = reporter.value(runName(row, row.n * 10));
        if (small > 0 && large > 0)
            std::printf("%-30s %9d %12.3f %9d %12.3f %7.2f\n", row.name, row.n, small, row.n * 10, large,
                        large / small);
    }
    benchmark::Shutdown();
    g_surface.reset();
    return 0;
}
