#ifndef LANTERN_MISC_NODES_CCSTENCILLEVEL_H
#define LANTERN_MISC_NODES_CCSTENCILLEVEL_H

#include "platform/CCGL.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** One level of stencil clipping. Every stencil-clipping node of the process draws through
 *  this class, so nested clippers of any kind take one stencil bit each, from bit 0 up, and
 *  never share one.
 *
 *  Use: enter() (false: draw unclipped), draw the stencil shape, beginContent(), draw the
 *  clipped content, exit(). */
class CCStencilLevel
{
public:
    CCStencilLevel();
    ~CCStencilLevel();

    /** GL_STENCIL_BITS of the current framebuffer, read on the first call only; "Stencil
     *  buffer is not enabled." is logged when it reads fewer than one. */
    static int stencilBits();
    /** The bit count once read, -1 before. */
    static int knownStencilBits() { return s_nStencilBits; }
    /** Index of the bit of the innermost level being drawn; -1 outside any. */
    static int currentLayer() { return s_nLayer; }

    /** Takes the next bit, saves the stencil and depth-write state, clears the bit over the
     *  whole framebuffer, within the scissor box when the scissor test is on (to 1 when
     *  inverted, else 0), and sets up writing the stencil shape
     *  (its pixels set the bit, or clear it when inverted). False, with nothing changed,
     *  when there is no stencil buffer or every bit is taken; the latter is logged once per
     *  process. */
    bool enter(bool inverted);
    /** Restores depth writes and limits drawing to where this bit and every enclosing bit
     *  are set. */
    void beginContent();
    /** Restores the saved state and gives the bit back. */
    void exit();

private:
    CCStencilLevel(const CCStencilLevel&) = delete;
    CCStencilLevel& operator=(const CCStencilLevel&) = delete;

    static int s_nStencilBits;
    static int s_nLayer;
    static bool s_bWarnedNesting;

    bool m_bEntered;
    GLint m_nLevelBit;
    GLboolean m_bStencilTestWasOn;
    GLint m_nWriteMask;
    GLint m_nFunc;
    GLint m_nRef;
    GLint m_nValueMask;
    GLint m_nFail;
    GLint m_nPassDepthFail;
    GLint m_nPassDepthPass;
    GLboolean m_bDepthWriteMask;
};

NS_CC_END

#endif
