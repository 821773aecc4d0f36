#ifndef LANTERN_MATH_GL_MATRIX_H
#define LANTERN_MATH_GL_MATRIX_H

#include "math/mat4.h"
#include "math/mat4_stack.h"

typedef unsigned int kmGLEnum;

enum
{
    MATRIX_MODE_MODELVIEW = 0x1700,
    MATRIX_MODE_PROJECTION = 0x1701,
    MATRIX_MODE_TEXTURE = 0x1702
};

// Three process-wide matrix stacks driven like fixed-function GL. Every call but
// kmGLPopMatrix and kmGLFreeAll creates the stacks (one identity each) when needed.
void kmGLMatrixMode(kmGLEnum mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
/** top = top * pIn. */
void kmGLMultMatrix(const kmMat4* pIn);
void kmGLTranslatef(float x, float y, float z);
/** Copies the top of the stack that mode names; an unknown mode leaves pOut as it was. */
void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut);
void kmGLFreeAll();

#endif
