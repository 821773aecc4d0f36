#ifndef LANTERN_TESTS_LAYERS_WINDOWSIZE_H
#define LANTERN_TESTS_LAYERS_WINDOWSIZE_H

#include "CCDirector.h"
#include "math/gl_matrix.h"

namespace lantern {
namespace test {

/** Gives the director a window size (as a GL view would) and a 2-D projection over it, so that
 *  view points turn into GL points (x, height - y). */
inline void useWindow(float width, float height)
{
    struct Access : CCDirector
    {
        static CCSize CCDirector::*winSize() { return &Access::m_obWinSizeInPoints; }
    };
    CCDirector* director = CCDirector::sharedDirector();
    director->*Access::winSize() = CCSize(width, height);

    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, width, 0, height, -1024, 1024);
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLLoadIdentity();
}

}  // namespace test
}  // namespace lantern

#endif
