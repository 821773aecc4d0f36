/*
 * Clips drawing to a stencil shape by giving the current clipper one bit of the stencil buffer,
 * and the levels nested in it the next ones. The static layer index is the shared state: enter()
 * raises it and exit() lowers it, so levels must be left in the reverse of the order they were
 * entered. The bit count comes from stencilBits(), which has to run before the first enter(),
 * since enter() only looks at the stored value.
 */
#include "misc_nodes/CCStencilLevel.h"

#include <cstdio>

#include "platform/CCCommon.h"

NS_CC_BEGIN

int CCStencilLevel::s_nStencilBits = -1;
int CCStencilLevel::s_nLayer = -1;
bool CCStencilLevel::s_bWarnedNesting = false;

CCStencilLevel::CCStencilLevel()
: m_bEntered(false)
, m_nLevelBit(0)
, m_bStencilTestWasOn(GL_FALSE)
, m_nWriteMask(~0)
, m_nFunc(GL_ALWAYS)
, m_nRef(0)
, m_nValueMask(~0)
, m_nFail(GL_KEEP)
, m_nPassDepthFail(GL_KEEP)
, m_nPassDepthPass(GL_KEEP)
, m_bDepthWriteMask(GL_TRUE)
{
}

CCStencilLevel::~CCStencilLevel()
{
    if (m_bEntered)
    {
        exit();
    }
}

int CCStencilLevel::stencilBits()
{
    if (s_nStencilBits < 0)
    {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        s_nStencilBits = bits;
        if (bits < 1)
        {
            CCLog("Stencil buffer is not enabled.");
        }
    }
    return s_nStencilBits;
}

bool CCStencilLevel::enter(bool inverted)
{
    // Before stencilBits() has run the count is still -1, so this test refuses the level then too.
    if (m_bEntered || s_nStencilBits < 1)
    {
        return false;
    }
    // With 8 bits, layers 0 to 7 are granted; a ninth level finds 7 + 1 >= 8 and is refused.
    if (s_nLayer + 1 >= s_nStencilBits)
    {
        if (!s_bWarnedNesting)
        {
            char warning[200] = {0};
            snprintf(warning, sizeof(warning),
                     "Nesting more than %d stencils is not supported. Everything will be drawn without stencil "
                     "for this node and its childs.",
                     s_nStencilBits);
            CCLog("%s", warning);
            s_bWarnedNesting = true;
        }
        return false;
    }

    s_nLayer++;
    m_bEntered = true;
    m_nLevelBit = 1 << s_nLayer;

    m_bStencilTestWasOn = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &m_nWriteMask);
    glGetIntegerv(GL_STENCIL_FUNC, &m_nFunc);
    glGetIntegerv(GL_STENCIL_REF, &m_nRef);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &m_nValueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &m_nFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &m_nPassDepthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &m_nPassDepthPass);

    glEnable(GL_STENCIL_TEST);
    CHECK_GL_ERROR_DEBUG();
    glStencilMask(m_nLevelBit);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m_bDepthWriteMask);
    glDepthMask(GL_FALSE);

    // This level's bit is set to its start value everywhere (inside the scissor box when the
    // scissor test is on), whatever the enclosing transforms are, so nothing left from an
    // earlier use survives. A stencil clear under the level's write mask does it without a
    // program switch or a draw over the whole screen.
    GLint clearValue = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
    glClearStencil(inverted ? m_nLevelBit : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(clearValue);

    // No fragment passes GL_NEVER, so the shape leaves the colour buffer alone and only the
    // stencil-fail operation acts, on the one bit the write mask lets through.
    glStencilFunc(GL_NEVER, m_nLevelBit, m_nLevelBit);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    return true;
}

void CCStencilLevel::beginContent()
{
    if (!m_bEntered)
    {
        return;
    }
    glDepthMask(m_bDepthWriteMask);
    // Covers this bit and those below it: on layer 2 the bit is 4, so the mask is 4 | 3 = 7 and a
    // pixel needs all three bits set.
    const GLint levelMask = m_nLevelBit | (m_nLevelBit - 1);
    glStencilFunc(GL_EQUAL, levelMask, levelMask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void CCStencilLevel::exit()
{
    if (!m_bEntered)
    {
        return;
    }
    glDepthMask(m_bDepthWriteMask);
    glStencilFunc(m_nFunc, m_nRef, m_nValueMask);
    glStencilOp(m_nFail, m_nPassDepthFail, m_nPassDepthPass);
    glStencilMask(m_nWriteMask);
    if (!m_bStencilTestWasOn)
    {
        glDisable(GL_STENCIL_TEST);
    }
    m_bEntered = false;
    s_nLayer--;
}

NS_CC_END
