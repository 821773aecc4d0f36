/*
 * Redirects a node's drawing into a texture, then draws that texture back through a mesh supplied
 * by a subclass. The size-only initWithSize makes the texture and hands it to the full one, which
 * sets the cell step, attaches the texture to a grabber and has the subclass build its mesh. In a
 * frame, beforeDraw comes first, then the node's drawing, then afterDraw, which ends in blit. The
 * two share the saved viewport, the saved projection type and a pushed matrix, so they must be
 * called in pairs.
 */
#include "effects/CCGridBase.h"

#include <cmath>
#include <cstdlib>

#include "CCCamera.h"
#include "CCConfiguration.h"
#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"
#include "effects/CCGrabber.h"
#include "math/gl_matrix.h"
#include "platform/CCCommon.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/ccUtils.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

CCGridBase::CCGridBase()
    : m_bActive(false)
    , m_nReuseGrid(0)
    , m_bIsTextureFlipped(false)
    , m_pShaderProgram(nullptr)
    , m_directorProjection(kCCDirectorProjectionDefault)
    , m_savedViewport{0, 0, 0, 0}
{
}

CCGridBase::~CCGridBase() {}

bool CCGridBase::isWholeSize(const CCSize& gridSize)
{
    return gridSize.width >= 1 && gridSize.height >= 1 && gridSize.width == std::floor(gridSize.width) &&
           gridSize.height == std::floor(gridSize.height);
}

bool CCGridBase::acceptsGridSize(const CCSize& gridSize) const
{
    return isWholeSize(gridSize);
}

bool CCGridBase::initWithSize(const CCSize& gridSize)
{
    const CCSize winSize = CCDirector::sharedDirector()->getWinSizeInPixels();
    // Negating the whole test refuses a NaN size too.
    if (!(winSize.width >= 1 && winSize.height >= 1 && winSize.width <= 65536 && winSize.height <= 65536))
    {
        CCLog("CCGrid: no window to size the grid texture");
        return false;
    }
    // A 1136 x 640 window gives a 2048 x 1024 texture.
    const unsigned long width = ccNextPOT(static_cast<unsigned long>(winSize.width));
    const unsigned long height = ccNextPOT(static_cast<unsigned long>(winSize.height));
    const int maxSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (maxSize > 0 && (width > static_cast<unsigned long>(maxSize) || height > static_cast<unsigned long>(maxSize)))
    {
        CCLog("CCGrid: a %lu x %lu texture is beyond the GL limit %d", width, height, maxSize);
        return false;
    }

    // Zeroed memory makes the texture start out transparent black, at four bytes a pixel for
    // RGBA8888.
    void* data = calloc(width * height, 4);
    if (!data)
    {
        CCLog("lantern: CCGrid: not enough memory.");
        return false;
    }
    std::unique_ptr<void, decltype(&free)> pixels(data, &free);
    CCScopedRef<CCTexture2D> texture = ccScopedIfInit<CCTexture2D>([&](CCTexture2D* p) {
        return p->initWithData(data, kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(width),
                               static_cast<unsigned int>(height), winSize);
    });
    pixels.reset();
    if (!texture || texture->getName() == 0 || glGetError() == GL_OUT_OF_MEMORY)
    {
        CCLog("CCGrid: could not create the grid texture");
        return false;
    }
    return initWithSize(gridSize, texture.get(), false);
}

bool CCGridBase::initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped)
{
    if (!pTexture)
    {
        CCLog("CCGrid: no texture");
        return false;
    }
    // Tested before any member changes, so a refused size leaves an earlier setup as it was.
    if (!acceptsGridSize(gridSize))
    {
        CCLog("CCGrid: grid size %g x %g cannot be indexed", gridSize.width, gridSize.height);
        return false;
    }
    m_bActive = false;
    m_nReuseGrid = 0;
    m_sGridSize = gridSize;
    m_pTexture.set(this, pTexture, "CCGridBase::initWithSize");
    m_bIsTextureFlipped = bFlipped;

    const CCSize texSize = m_pTexture->getContentSize();
    // Content of 480 x 320 with a 12 x 8 grid gives cells of 40 x 40.
    m_obStep.x = texSize.width / m_sGridSize.width;
    m_obStep.y = texSize.height / m_sGridSize.height;

    m_pGrabber.adopt(this, new CCGrabber(), "CCGridBase::initWithSize");
    // On failure the size, texture and step are already the new ones but no mesh has been built
    // for them, so the grid must not be drawn.
    if (!m_pGrabber->grab(m_pTexture))
    {
        return false;
    }
    m_pShaderProgram = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
    // Comes last because the subclass's version reads the grid size, step, texture and flip flag
    // set above.
    calculateVertexPoints();
    return true;
}

void CCGridBase::setActive(bool bActive)
{
    m_bActive = bActive;
    if (!bActive)
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->setProjection(director->getProjection());
    }
}

void CCGridBase::set2DProjection()
{
    const CCSize size = CCDirector::sharedDirector()->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 orthoMatrix;
    kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1, 1);
    kmGLMultMatrix(&orthoMatrix);
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLLoadIdentity();
    ccSetProjectionMatrixDirty();
}

void CCGridBase::beforeDraw()
{
    m_directorProjection = CCDirector::sharedDirector()->getProjection();
    glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    // set2DProjection overwrites the top of the projection stack, so the current matrix is pushed
    // first. The model-view is not pushed; the setProjection call in afterDraw sets it again.
    kmGLPushMatrix();
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    set2DProjection();
    if (m_pGrabber)
    {
        m_pGrabber->beforeRender(m_pTexture);
    }
}

void CCGridBase::afterDraw(CCNode* pTarget)
{
    if (m_pGrabber)
    {
        // Leaves the framebuffer first, so that blit draws to the previous target and not into the
        // texture it reads from.
        m_pGrabber->afterRender(m_pTexture);
    }
    // The director's projection rebuilds the base view; the viewport and projection are then
    // the ones that were current, so a gridded node inside a render texture lands in it.
    CCDirector::sharedDirector()->setProjection(m_directorProjection);
    // Viewport and matrix are restored after setProjection, which sets both itself and would undo
    // an earlier restore.
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    ccSetProjectionMatrixDirty();

    if (pTarget && pTarget->getCamera()->isDirty())
    {
        // Moving to the anchor point and back makes the camera turn the mesh about the anchor
        // instead of the node's origin.
        const CCPoint offset = pTarget->getAnchorPointInPoints();
        kmGLTranslatef(offset.x, offset.y, 0);
        pTarget->getCamera()->locate();
        kmGLTranslatef(-offset.x, -offset.y, 0);
    }
    if (m_pTexture)
    {
        // Must precede blit, which draws with the texture bound here.
        ccGLBindTexture2D(m_pTexture->getName());
    }
    blit();
}

void CCGridBase::blit()
{
    CCAssert(false, "CCGridBase::blit: a plain grid base has no grid to draw; nothing is drawn");
}

void CCGridBase::reuse()
{
    CCAssert(false, "CCGridBase::reuse: a plain grid base has no grid to reuse; nothing changes");
}

// initWithSize calls this, so a plain base reports during its own initialisation; a subclass must
// override it to build its buffers.
void CCGridBase::calculateVertexPoints()
{
    CCAssert(false, "CCGridBase::calculateVertexPoints: a plain grid base has no vertices; nothing is made");
}

NS_CC_END
