#ifndef LANTERN_PLATFORM_LINUX_GL_GLEXTENSIONS_H
#define LANTERN_PLATFORM_LINUX_GL_GLEXTENSIONS_H

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Entry points of the GL extensions the engine calls. The GL library does not export
 *  them, so they are looked up once a context exists. A null slot means "not available". */
struct GLExtensionTable
{
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArrayOES = nullptr;
    PFNGLGENVERTEXARRAYSOESPROC genVertexArraysOES = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArraysOES = nullptr;
    PFNGLISVERTEXARRAYOESPROC isVertexArrayOES = nullptr;
    PFNGLMAPBUFFEROESPROC mapBufferOES = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBufferOES = nullptr;
    PFNGLGETBUFFERPOINTERVOESPROC getBufferPointervOES = nullptr;
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebufferEXT = nullptr;
};

typedef void* (*GLProcLookup)(const char* name);

/** The process-wide table. */
GLExtensionTable& glExtensions();

/** Fills the table through the lookup; logs one line per entry point that is missing and
 *  returns whether all were found. */
bool loadGLExtensions(GLProcLookup lookup);

// Calls through the table; a missing entry point does nothing (and maps nothing).
inline void glBindVertexArrayOES(GLuint array)
{
    if (glExtensions().bindVertexArrayOES) glExtensions().bindVertexArrayOES(array);
}
inline void glGenVertexArraysOES(GLsizei n, GLuint* arrays)
{
    if (glExtensions().genVertexArraysOES) glExtensions().genVertexArraysOES(n, arrays);
}
inline void glDeleteVertexArraysOES(GLsizei n, const GLuint* arrays)
{
    if (glExtensions().deleteVertexArraysOES) glExtensions().deleteVertexArraysOES(n, arrays);
}
inline GLboolean glIsVertexArrayOES(GLuint array)
{
    return glExtensions().isVertexArrayOES ? glExtensions().isVertexArrayOES(array) : GL_FALSE;
}
inline void* glMapBufferOES(GLenum target, GLenum access)
{
    return glExtensions().mapBufferOES ? glExtensions().mapBufferOES(target, access) : nullptr;
}
inline GLboolean glUnmapBufferOES(GLenum target)
{
    return glExtensions().unmapBufferOES ? glExtensions().unmapBufferOES(target) : GL_FALSE;
}
inline void glGetBufferPointervOES(GLenum target, GLenum pname, void** params)
{
    if (glExtensions().getBufferPointervOES) glExtensions().getBufferPointervOES(target, pname, params);
}
inline void glDiscardFramebufferEXT(GLenum target, GLsizei count, const GLenum* attachments)
{
    if (glExtensions().discardFramebufferEXT) glExtensions().discardFramebufferEXT(target, count, attachments);
}

NS_CC_END

#endif
