#ifndef LANTERN_PLATFORM_CCGL_H
#define LANTERN_PLATFORM_CCGL_H

// OpenGL ES 2.0 for engine code: the core API, the extension constants and the
// extension entry points (through the table the GL surface fills at context creation).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "platform/CCCommon.h"
#include "platform/linux/gl/GLExtensions.h"

/** Logs a pending GL error with the place it was found. */
#define CHECK_GL_ERROR_DEBUG() \
    do { \
        GLenum __error = glGetError(); \
        if (__error) { \
            ::lantern::CCLog("OpenGL error 0x%04X in %s %s %d\n", __error, __FILE__, __FUNCTION__, \
                             __LINE__); \
        } \
    } while (0)

#endif
