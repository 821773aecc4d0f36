#ifndef LANTERN_SHADERS_CCGLSTATECACHE_H
#define LANTERN_SHADERS_CCGLSTATECACHE_H

#include "platform/CCGL.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Vertex attribute arrays selected in ccGLEnableVertexAttribs. */
enum
{
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

/** GL server-state flags a node stores for drawing; nothing acts on them. */
typedef unsigned int ccGLServerState;
enum
{
    CC_GL_ALL = 0,
};

/** Texture units the cache follows. */
static const int kCCMaxActiveTexture = 16;

// Every change of the current program, blend function, 2-D texture bindings, vertex
// array object and enabled attribute arrays goes through these; each skips the GL call
// when asked for the value it set last.

/** Forgets everything recorded (the next request of each kind reaches GL) and frees the
 *  matrix stacks. Makes no GL call. */
void ccGLInvalidateStateCache();
void ccGLUseProgram(GLuint program);
/** Deletes the program; the current program is forgotten when it is this one. */
void ccGLDeleteProgram(GLuint program);
/** (GL_ONE, GL_ZERO) disables blending instead of setting factors. */
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
void ccGLBindTexture2D(GLuint textureId);
/** Binds on the unit and leaves that unit active. */
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void ccGLDeleteTexture(GLuint textureId);
/** Deletes the texture and forgets its name on every unit that has it bound. */
void ccGLDeleteTextureN(GLuint textureUnit, GLuint textureId);
/** Makes the texture unit active, skipping the call when it already is. Texture-modifying
 *  code calls it with 0 before binding, so a skipped bind cannot leave another unit active. */
void ccGLActiveTexture(GLuint textureUnit);
void ccGLBindVAO(GLuint vaoId);
/** Unbinds any vertex array object, then enables or disables arrays 0, 1 and 2 by the bits
 *  of kCCVertexAttribFlag_*. */
void ccGLEnableVertexAttribs(unsigned int flags);
/** Does nothing: server-state flags are neither recorded nor applied. */
void ccGLEnable(ccGLServerState flags);
void ccSetProjectionMatrixDirty();

NS_CC_END

#endif
