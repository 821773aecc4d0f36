/*
 * Measures how long visiting a node tree takes with cached, recomputed and rotated transforms. The
 * tree is built once, visited once untimed, then visited repeatedly; in the recomputing modes it
 * is marked dirty before each visit with the timer paused.
 */
#include <benchmark/benchmark.h>

#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include <vector>

#include "cocoa/CCArray.h"
#include "math/gl_matrix.h"

using namespace lantern;

namespace {

// A tree of about n nodes, fan-out 10; every node positioned, some rotated or skewed.
CCNode* buildTree(int n, bool rotated)
{
    CCNode* root = new CCNode();
    std::vector<CCNode*> level{root};
    int made = 1;
    // Grows level by level until n nodes exist. For n = 10000 the levels hold 1, 10, 100, 1000 and
    // finally 8889 nodes, the last one cut short by the inner check on made.
    while (made < n)
    {
        std::vector<CCNode*> next;
        for (CCNode* parent : level)
        {
            for (int i = 0; i < 10 && made < n; ++i, ++made)
            {
                CCNode* child = new CCNode();
                child->setPosition((float)i, (float)made);
                child->setContentSize(CCSize(10, 10));
                child->setAnchorPoint(ccp(0.5f, 0.5f));
                if (rotated)
                {
                    child->setRotation((float)(made % 90));
                }
                // The z order cycles through -1, 0 and 1, so a parent has children on both sides
                // of its own draw. The release leaves the parent as owner, and the level vectors
                // merely borrow the pointers.
                parent->addChild(child, i % 3 - 1);
                child->release();
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return root;
}

void markDirty(CCNode* node)
{
    // Setting the scale to its present value changes nothing visible but makes the node recompute
    // its transform on the next visit.
    node->setScaleX(node->getScaleX());
    if (CCArray* children = node->getChildren())
    {
        for (unsigned int i = 0; i < children->count(); ++i)
        {
            markDirty(static_cast<CCNode*>(children->objectAtIndex(i)));
        }
    }
}

// visit + transform of the whole tree per iteration (no GL: the base draw is empty).
// range(1): 0 cached transforms, 1 every transform recomputed, 2 recomputed with rotation.
void BM_VisitTree(benchmark::State& state)
{
    const int n = (int)state.range(0);
    const int mode = (int)state.range(1);
    CCPoolManager::sharedPoolManager()->push();
    CCNode* root = buildTree(n, mode == 2);
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLLoadIdentity();
    // This warm-up visit fills the cached transforms, so mode 0 never times their first
    // computation.
    root->visit();
    for (auto _ : state)
    {
        if (mode != 0)
        {
            state.PauseTiming();
            markDirty(root);
            state.ResumeTiming();
        }
        root->visit();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["time_per_node"] =
        benchmark::Counter((double)state.iterations() * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    root->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_VisitTree)->Args({10000, 0})->Args({10000, 1})->Args({10000, 2})->Unit(benchmark::kMicrosecond);

}  // namespace
