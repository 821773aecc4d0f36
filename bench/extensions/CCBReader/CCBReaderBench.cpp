// Reading a 1,000-node scene document against making the same nodes in C++, and starting a
// sequence over 200 animated nodes against running the same tracks as the engine's own
// actions. Each pair's ratio is printed at exit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveTo.h"
#include "actions/CCRotateTo.h"
#include "actions/CCSequence.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "support/CcbDocumentWriter.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::CcbDocumentWriter;

namespace {

// Builds two scene documents in memory and runs four benchmarks in two pairs, each setting the
// reader or its animation manager against a floor that makes comparable engine calls by hand. Each
// benchmark hands its body to timed, which leaves a mean in one field of g_means, and that
// global's destructor prints the ratios when the program ends. The document builders and the
// floors repeat the same values, so a property or keyframe changed on one side has to change on
// the other for the ratio to keep its meaning.
const int kNodes = 1000;
const int kAnimatedNodes = 200;

/** Mean seconds per iteration of each benchmark, for the ratios printed at exit. */
struct Means
{
    double load = 0, loadFloor = 0, play = 0, playFloor = 0;
    ~Means()
    {
        // Both means must be set: a run filtered to one benchmark of a pair leaves the other at 0,
        // and the line is then left out instead of dividing by zero.
        if (load > 0 && loadFloor > 0)
            std::printf("ratio: load of %d nodes / the same nodes from C++ = %.2f\n", kNodes, load / loadFloor);
        if (play > 0 && playFloor > 0)
            std::printf("ratio: runAnimationsForSequenceNamed over %d nodes / the same tracks run directly = %.2f\n",
                        kAnimatedNodes, play / playFloor);
    }
} g_means;

/** Runs the body once per iteration and records the mean time in the slot. */
template <typename Body>
void timed(benchmark::State& state, double& slot, Body body)
{
    double total = 0;
    for (auto _ : state)
    {
        // The clock is read around the body alone, so the loop's own bookkeeping stays out of the
        // mean.
        auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The library may call a benchmark function several times while it settles on an iteration
    // count. Each call overwrites the slot, so the last run's mean is the one that counts.
    slot = total / static_cast<double>(state.iterations());
}

/** A "CCNode" root with kNodes - 1 children; every node has position, scale, rotation,
 *  visibility and tag. */
std::string largeDocument()
{
    CcbDocumentWriter w;
    w.header().strings({"CCNode", "position", "scale", "rotation", "visible", "tag"}).noSequences();
    for (int i = 0; i < kNodes; i++)
    {
        // The 5 counts the property calls below, and their names all appear in the header's string
        // list. Node 0 announces 999 children and the others none, which makes the tree flat.
        w.node("CCNode").assign(0).animated(0).properties(5, 0)
            .property(CcbDocumentWriter::kPosition, "position").f(float(i % 97)).f(float(i % 89)).u(0)
            .property(CcbDocumentWriter::kScaleLock, "scale").f(1.5f).f(0.5f).u(0)
            .property(CcbDocumentWriter::kDegrees, "rotation").f(float(i % 360))
            .property(CcbDocumentWriter::kCheck, "visible").boolean(i % 2 == 0)
            .property(CcbDocumentWriter::kInteger, "tag").s(i)
            .children(i == 0 ? kNodes - 1 : 0);
    }
    return w.bytes();
}

void BM_LoadDocument(benchmark::State& state)
{
    const std::string bytes = largeDocument();
    CCData* pData = new CCData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    CCNodeLoaderLibrary* pLibrary = CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    timed(state, g_means.load, [&] {
        // A new reader is made for each iteration over the same data and shared library, so its
        // construction and release are part of the load time.
        CCBReader* pReader = new CCBReader(pLibrary);
        CCNode* pRoot = pReader->readNodeGraphFromData(pData, nullptr, CCSize(480, 320));
        benchmark::DoNotOptimize(pRoot);
        pReader->release();
        // Nothing here retains the root, so emptying the pool inside the body puts the teardown of
        // the nodes into the measured time, as the floor also does.
        CCPoolManager::sharedPoolManager()->pop();
    });
    pData->release();
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocumentFloorFromCpp(benchmark::State& state)
{
    timed(state, g_means.loadFloor, [&] {
        CCNode* pRoot = nullptr;
        for (int i = 0; i < kNodes; i++)
        {
            CCNode* pNode = CCNode::create();
            // The formulas are those of largeDocument: node 100 lands at (3, 11) with rotation 100
            // and is visible because 100 is even.
            pNode->setPosition(CCPoint(float(i % 97), float(i % 89)));
            pNode->setScaleX(1.5f);
            pNode->setScaleY(0.5f);
            pNode->setRotation(float(i % 360));
            pNode->setVisible(i % 2 == 0);
            pNode->setTag(i);
            // The first node becomes the root and the other 999 its direct children, the same
            // shape as the document.
            if (pRoot)
                pRoot->addChild(pNode);
            else
                pRoot = pNode;
        }
        benchmark::DoNotOptimize(pRoot);
        CCPoolManager::sharedPoolManager()->pop();
    });
}
BENCHMARK(BM_LoadDocumentFloorFromCpp)->Unit(benchmark::kMillisecond);

/** A root with kAnimatedNodes children whose "position" and "rotation" the sequence "seq"
 *  (2 s) moves through three keyframes each, linearly. */
std::string animatedDocument()
{
    CcbDocumentWriter w;
    w.header().strings({"CCNode", "position", "rotation", "seq"}).u(1).sequence(2, "seq", 0).s(-1);
    w.node("CCNode").assign(0).animated(0).properties(0, 0).children(kAnimatedNodes);
    for (int i = 0; i < kAnimatedNodes; i++)
    {
        // Each keyframe is written as its time, a 1 and its value. For child 5 the position is (0,
        // 0) at 0 s, (5, 10) at 1 s and (0, 20) at 2 s, while the rotation is 0, 90 and 180 at the
        // same times.
        w.node("CCNode").assign(0).animated(1).u(0).u(2)
            .str("position").u(CcbDocumentWriter::kPosition).u(3)
            .f(0).u(1).f(0).f(0).f(1).u(1).f(float(i)).f(10).f(2).u(1).f(0).f(20)
            .str("rotation").u(CcbDocumentWriter::kDegrees).u(3)
            .f(0).u(1).f(0).f(1).u(1).f(90).f(2).u(1).f(180)
            .properties(2, 0)
            .property(CcbDocumentWriter::kPosition, "position").f(0).f(0).u(0)
            .property(CcbDocumentWriter::kDegrees, "rotation").f(0)
            .children(0);
    }
    return w.bytes();
}

void BM_RunAnimationsForSequenceNamed(benchmark::State& state)
{
    const std::string bytes = animatedDocument();
    CCData* pData = new CCData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    CCBReader* pReader = new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    CCNode* pRoot = pReader->readNodeGraphFromData(pData, nullptr, CCSize(480, 320));
    // The timed body empties the pool, so the root needs a reference of its own to outlive the
    // first iteration.
    pRoot->retain();
    CCBAnimationManager* pManager = static_cast<CCBAnimationManager*>(pRoot->getUserObject());
    timed(state, g_means.play, [&] {
        // Only the start of the sequence is measured: no frame runs between iterations, so the
        // actions do not advance.
        pManager->runAnimationsForSequenceNamed("seq");
        CCPoolManager::sharedPoolManager()->pop();
    });
    // The actions started by the last iteration are still registered, so they are cleared before
    // the references to their nodes are given up.
    CCDirector::sharedDirector()->getActionManager()->removeAllActions();
    pRoot->release();
    pReader->release();
    pData->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_RunAnimationsForSequenceNamed)->Unit(benchmark::kMicrosecond);

/** The root's completion, set against nothing: the floor's root only waits. */
class Idle : public CCObject
{
public:
    void done() {}
};

void BM_RunAnimationsFloorEngineActions(benchmark::State& state)
{
    CCNode* pRoot = CCNode::create();
    // Keeps the root, and through it the children whose bare pointers sit in nodes, alive across
    // the pops in the timed body.
    pRoot->retain();
    std::vector<CCNode*> nodes;
    for (int i = 0; i < kAnimatedNodes; i++)
    {
        CCNode* pNode = CCNode::create();
        pRoot->addChild(pNode);
        nodes.push_back(pNode);
    }
    Idle* pIdle = new Idle();
    timed(state, g_means.playFloor, [&] {
        // No action gets to finish between iterations, so without these stops they would pile up
        // on the nodes.
        pRoot->stopAllActions();
        for (int i = 0; i < kAnimatedNodes; i++)
        {
            CCNode* pNode = nodes[i];
            pNode->stopAllActions();
            // Position and rotation go back to the values the document gives at 0 s.
            pNode->setPosition(CCPoint(0, 0));
            pNode->setRotation(0);
            // Two moves of 1 s cover the gaps between three keyframes. With two sequences on each
            // of 200 children and one on the root, an iteration makes 401 runAction calls.
            pNode->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(1, CCPoint(float(i), 10)),
                                                              CCMoveTo::create(1, CCPoint(0, 20))));
            pNode->runAction(
                CCSequence::createWithTwoActions(CCRotateTo::create(1, 90), CCRotateTo::create(1, 180)));
        }
        // The delay equals the 2 s length of the document's sequence, so the callback falls due
        // when the children's tracks end.
        pRoot->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(2),
                                                          CCCallFunc::create(pIdle, callfunc_selector(Idle::done))));
        CCPoolManager::sharedPoolManager()->pop();
    });
    CCDirector::sharedDirector()->getActionManager()->removeAllActions();
    pRoot->release();
    // Released only after the actions that target it have been removed.
    pIdle->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_RunAnimationsFloorEngineActions)->Unit(benchmark::kMicrosecond);

}  // namespace
