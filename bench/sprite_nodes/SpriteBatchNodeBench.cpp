#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "support/HeadlessSurface2D.h"

using namespace lantern;

namespace {

/** N sprites of one 8x8 texture in one batch node, on a 256x256 headless surface with a 2-D
 *  projection; everything is released again on destruction. */
class SpriteBatch
{
public:
    explicit SpriteBatch(int n)
    {
        if (!m_surface.ok()) return;
        std::vector<unsigned char> pixels(8 * 8 * 4, 0xFF);
        m_texture = new CCTexture2D();
        m_texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
        m_batch = CCSpriteBatchNode::createWithTexture(m_texture, static_cast<unsigned>(n));
        m_batch->retain();
        for (int i = 0; i < n; ++i) {
            CCSprite* s = CCSprite::createWithTexture(m_texture);
            s->setPosition(CCPoint(i % 256, (i / 256) % 256));
            m_batch->addChild(s);
            m_sprites.push_back(s);
        }
    }

    ~SpriteBatch()
    {
        if (!m_surface.ok()) return;
        m_batch->release();
        m_texture->release();
    }

    bool ok() const { return m_surface.ok(); }
    void endFrame() { m_surface.swapBuffers(); }
    CCSpriteBatchNode* batch() const { return m_batch; }
    const std::vector<CCSprite*>& sprites() const { return m_sprites; }

private:
    bench::HeadlessSurface2D m_surface{256};
    CCTexture2D* m_texture = nullptr;
    CCSpriteBatchNode* m_batch = nullptr;
    std::vector<CCSprite*> m_sprites;
};

// N sprites in one batch node, every one moved each frame. Mode 0 times the moves plus the
// batch's visit (sort, dirty quads rewritten, one draw call issued) and the end of the frame;
// mode 1 waits for the frame instead (glFinish), so the GL side of the draw (llvmpipe,
// LP_NUM_THREADS threads) is counted as well; mode 2 is the engine's own work alone, without
// any GL: the moves, then each sprite's quad recomputed and written to the atlas's client-side
// array (what the batch draw does for each child before the upload).
void BM_MovingBatchedSprites(benchmark::State& state)
{
    SpriteBatch fixture(static_cast<int>(state.range(0)));
    if (!fixture.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const std::vector<CCSprite*>& sprites = fixture.sprites();
    const int n = static_cast<int>(sprites.size());
    const int mode = static_cast<int>(state.range(1));
    fixture.batch()->visit();
    float t = 0;
    for (auto _ : state) {
        t += 0.5f;
        for (int i = 0; i < n; ++i) {
            sprites[i]->setPosition(CCPoint((i + (int)t) % 256, (i / 256) % 256));
        }
        if (mode == 2) {
            for (CCSprite* s : sprites) {
                s->updateTransform();
            }
            benchmark::DoNotOptimize(fixture.batch()->getTextureAtlas()->getQuads());
            continue;
        }
        fixture.batch()->visit();
        if (mode == 1) {
            glFinish();
        } else {
            fixture.endFrame();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MovingBatchedSprites)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({50000, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

