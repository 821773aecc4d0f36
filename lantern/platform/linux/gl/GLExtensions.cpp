/*
 * Resolves the GL extension entry points by name through the caller's lookup and stores them in
 * one process-wide table, which the header's inline wrappers read on each call; until the load has
 * run, those wrappers do nothing.
 */
#include "platform/linux/gl/GLExtensions.h"

#include "platform/CCCommon.h"

NS_CC_BEGIN

GLExtensionTable& glExtensions()
{
    static GLExtensionTable table;
    return table;
}

namespace {

template <typename Proc>
bool lookUp(GLProcLookup lookup, const char* name, Proc& slot)
{
    // Written even when the lookup fails, so a repeated load leaves no stale pointer behind.
    slot = reinterpret_cast<Proc>(lookup(name));
    if (!slot) {
        CCLog("GL: entry point %s is not available", name);
        return false;
    }
    return true;
}

}  // namespace

bool loadGLExtensions(GLProcLookup lookup)
{
    GLExtensionTable& t = glExtensions();
    bool all = true;
    // &= does not short-circuit as && would: after one missing name the remaining slots are still
    // filled.
    all &= lookUp(lookup, "glBindVertexArrayOES", t.bindVertexArrayOES);
    all &= lookUp(lookup, "glGenVertexArraysOES", t.genVertexArraysOES);
    all &= lookUp(lookup, "glDeleteVertexArraysOES", t.deleteVertexArraysOES);
    all &= lookUp(lookup, "glIsVertexArrayOES", t.isVertexArrayOES);
    all &= lookUp(lookup, "glMapBufferOES", t.mapBufferOES);
    all &= lookUp(lookup, "glUnmapBufferOES", t.unmapBufferOES);
    all &= lookUp(lookup, "glGetBufferPointervOES", t.getBufferPointervOES);
    all &= lookUp(lookup, "glDiscardFramebufferEXT", t.discardFramebufferEXT);
    return all;
}

NS_CC_END
