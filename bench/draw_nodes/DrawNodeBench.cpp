#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "draw_nodes/CCDrawNode.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessSurface2D.h"

using namespace lantern;

namespace {

const int kSegments = 10000;
const int kSide = 256;
const ccColor4F kColour = {0.2f, 0.8f, 0.4f, 1.0f};

/** Exposes the buffer sizes for the counters. */
class MeasuredDrawNode : public CCDrawNode
{
public:
    static MeasuredDrawNode* create()
    {
        MeasuredDrawNode* node = new MeasuredDrawNode();
        node->init();
        node->autorelease();
        return node;
    }
    double uploadBytes() const { return static_cast<double>(m_uBufferCapacity) * sizeof(ccColorTexVertex2F); }
    double drawnBytes() const { return static_cast<double>(m_nBufferCount) * sizeof(ccColorTexVertex2F); }
};

void appendSegments(CCDrawNode* node, int frame)
{
    for (int i = 0; i < kSegments; ++i) {
        const float x = static_cast<float>((i * 7 + frame) % kSide);
        const float y = static_cast<float>((i / 37) % kSide);
        node->drawSegment(CCPoint(x, y), CCPoint(x + 2, y + 1), 0.5f, kColour);
    }
}

// Appending to a cleared node whose buffer is already large enough: the cost of building the
// triangles, per segment.
void BM_AppendSegment(benchmark::State& state)
{
    bench::HeadlessSurface2D surface(kSide);
    if (!surface.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    MeasuredDrawNode* node = MeasuredDrawNode::create();
    node->retain();
    appendSegments(node, 0);
    int frame = 0;
    for (auto _ : state) {
        node->clear();
        appendSegments(node, ++frame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
    node->release();
}
BENCHMARK(BM_AppendSegment)->Unit(benchmark::kMicrosecond);

// One frame of a node holding 10,000 segments: arg 0 draws it unchanged (no upload), arg 1
// rebuilds it first (clear, 10,000 appends, the whole capacity uploaded), arg 2 clears it every
// frame (the whole capacity uploaded, nothing drawn): the upload alone. glFinish counts the GL
// side of the draw.
void BM_DrawNodeFrame(benchmark::State& state)
{
    bench::HeadlessSurface2D surface(kSide);
    if (!surface.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const int mode = static_cast<int>(state.range(0));
    const bool changed = mode != 0;
    MeasuredDrawNode* node = MeasuredDrawNode::create();
    node->retain();
    appendSegments(node, 0);
    node->visit();
    glFinish();
    int frame = 0;
    for (auto _ : state) {
        if (changed) node->clear();
        if (mode == 1) appendSegments(node, ++frame);
        glClear(GL_COLOR_BUFFER_BIT);
        node->visit();
        glFinish();
    }
    state.counters["upload_bytes"] = changed ? node->uploadBytes() : 0;
    state.counters["drawn_bytes"] = node->drawnBytes();
    if (changed) state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * node->uploadBytes()));
    node->release();
}
BENCHMARK(BM_DrawNodeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
