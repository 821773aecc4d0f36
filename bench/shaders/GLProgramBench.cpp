#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "math/gl_matrix.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

using namespace lantern;

namespace {

// The per-draw program work of a sprite: use() and the built-in uniforms, with the
// matrices unchanged (cache hits) or moved every draw (three uploads).
void BM_SetUniformsForBuiltins(benchmark::State& state)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    std::unique_ptr<HeadlessGLSurface> surface(HeadlessGLSurface::create(16, 16));
    if (!surface) {
        state.SkipWithError("no headless GL");
        return;
    }
    ccGLInvalidateStateCache();
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
    const bool moving = state.range(0) != 0;
    for (auto _ : state) {
        if (moving) {
            kmGLTranslatef(0.001f, 0, 0);
        }
        program->use();
        program->setUniformsForBuiltins();
    }
    CCShaderCache::purgeSharedShaderCache();
    ccGLInvalidateStateCache();
}
BENCHMARK(BM_SetUniformsForBuiltins)->Arg(0)->Arg(1);

}  // namespace
