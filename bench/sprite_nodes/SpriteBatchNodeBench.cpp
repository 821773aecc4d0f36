#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

// N sprites in one batch node, every one moved each frame. Mode 0 times the moves plus the
// batch's visit (sort, dirty quads rewritten, one draw call issued); mode 1 adds glFinish, so the
// GL side of the draw (llvmpipe, LP_NUM_THREADS threads) is counted as well.
void BM_MovingBatchedSprites(benchmark::State& state)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    std::unique_ptr<HeadlessGLSurface> surface(HeadlessGLSurface::create(256, 256));
    if (!surface) {
        state.SkipWithError("no headless GL");
        return;
    }
    ccGLInvalidateStateCache();
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 256, 0, 256, -1024, 1024);
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLLoadIdentity();
    {
        const int n = static_cast<int>(state.range(0));
        const bool finish = state.range(1) != 0;
        std::vector<unsigned char> pixels(8 * 8 * 4, 0xFF);
        CCTexture2D* tex = new CCTexture2D();
        tex->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex, n);
        batch->retain();
        std::vector<CCSprite*> sprites;
        for (int i = 0; i < n; ++i) {
            CCSprite* s = CCSprite::createWithTexture(tex);
            s->setPosition(CCPoint(i % 256, (i / 256) % 256));
            batch->addChild(s);
            sprites.push_back(s);
        }
        batch->visit();
        float t = 0;
        for (auto _ : state) {
            t += 0.5f;
            for (int i = 0; i < n; ++i) {
                sprites[i]->setPosition(CCPoint((i + (int)t) % 256, (i / 256) % 256));
            }
            batch->visit();
            if (finish) {
                glFinish();
            }
        }
        state.SetItemsProcessed(state.iterations() * n);
        batch->release();
        tex->release();
        CCPoolManager::purgePoolManager();
    }
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCConfiguration::purgeConfiguration();
    ccGLInvalidateStateCache();
    kmGLFreeAll();
}
BENCHMARK(BM_MovingBatchedSprites)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

