/*
 * Times matrix work on the CPU alone: a push, multiply, read-back and pop on the modelview stack,
 * and the inverse of one perspective matrix. The stack benchmark frees the stacks before and after
 * its loop, so no matrices carry over into or out of it.
 */
#include <benchmark/benchmark.h>

#include "math/gl_matrix.h"

namespace {

// What one visible node costs the matrix stacks per frame: push, multiply its transform, pop.
void BM_NodeTransformOnModelview(benchmark::State& state)
{
    kmGLFreeAll();
    kmMat4 transform;
    kmMat4Translation(&transform, 3, 4, 0);
    transform.mat[0] = 2;
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    for (auto _ : state) {
        kmGLPushMatrix();
        kmGLMultMatrix(&transform);
        kmMat4 top;
        kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &top);
        benchmark::DoNotOptimize(top);
        kmGLPopMatrix();
    }
    kmGLFreeAll();
}
BENCHMARK(BM_NodeTransformOnModelview);

void BM_Mat4Inverse(benchmark::State& state)
{
    kmMat4 m;
    kmMat4PerspectiveProjection(&m, 60, 1.5f, 0.1f, 1000);
    kmMat4 out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kmMat4Inverse(&out, &m));
    }
}
BENCHMARK(BM_Mat4Inverse);

}  // namespace
