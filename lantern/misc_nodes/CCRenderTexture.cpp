/*
 * Redirects GL drawing into a texture through a framebuffer object and shows that texture with a
 * sprite. Init builds the texture, the framebuffer and an optional depth or stencil buffer, then
 * puts back the bindings it found. Each begin pushes the current framebuffer and viewport on a
 * stack and switches to the texture, and each end pops one entry, so the two must be paired and
 * may nest. Automatic drawing of the children and reading the pixels back for an image both work
 * inside such a pair.
 */
#include "misc_nodes/CCRenderTexture.h"

#include <cstring>
#include <new>
#include <string>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "effects/CCGridBase.h"
#include "math/gl_matrix.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccUtils.h"

NS_CC_BEGIN

namespace {

const char kQcomExtension[] = "GL_QCOM";

bool hasQcomExtension()
{
    return CCConfiguration::sharedConfiguration()->checkForGLExtension(kQcomExtension);
}

}  // namespace

CCRenderTexture::CCRenderTexture()
    : m_uFBO(0)
    , m_uDepthRenderBufffer(0)
    , m_nOldFBO(0)
    , m_ePixelFormat(kCCTexture2DPixelFormat_RGBA8888)
    , m_uClearFlags(0)
    , m_sClearColor(ccc4f(0, 0, 0, 0))
    , m_fClearDepth(0.0f)
    , m_nClearStencil(0)
    , m_bAutoDraw(false)
{
}

CCRenderTexture::~CCRenderTexture()
{
    // Freed between begin and end: the begins end first, so the drawing after goes where it went.
    while (!m_savedTargets.empty())
    {
        end();
    }
    m_pSprite.reset();
    m_pTexture.reset();
    releaseGLObjects();
}

// Shared by the destructor and by a failed init. Each name is set to 0 after deletion, so a second
// call deletes nothing. The main texture is not released here; both callers do that themselves.
void CCRenderTexture::releaseGLObjects()
{
    m_pTextureCopy.reset();
    if (m_uFBO)
    {
        glDeleteFramebuffers(1, &m_uFBO);
        m_uFBO = 0;
    }
    if (m_uDepthRenderBufffer)
    {
        glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
        m_uDepthRenderBufffer = 0;
    }
}

CCRenderTexture* CCRenderTexture::create(int w, int h)
{
    return create(w, h, kCCTexture2DPixelFormat_RGBA8888, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat)
{
    return create(w, h, eFormat, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat)
{
    return ccCreateIfInit<CCRenderTexture>([&](CCRenderTexture* pRet) {
        return pRet->initWithWidthAndHeight(w, h, eFormat, uDepthStencilFormat);
    });
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat)
{
    return initWithWidthAndHeight(w, h, eFormat, 0);
}

CCTexture2D* CCRenderTexture::newTexture(const void* pixels, unsigned int texWidth, unsigned int texHeight,
                                         const CCSize& size)
{
    return ccNewIfInit<CCTexture2D>(
        [&](CCTexture2D* p) { return p->initWithData(pixels, m_ePixelFormat, texWidth, texHeight, size); });
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat)
{
    CCAssertOrReturn(eFormat != kCCTexture2DPixelFormat_A8,
                     "only RGB and RGBA formats are valid for a render texture", false);

    // The size comes in points and is turned into pixels: 100 x 50 at a scale factor of 2 becomes
    // 200 x 100.
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const float wPixels = static_cast<float>(w) * scale;
    const float hPixels = static_cast<float>(h) * scale;
    GLint maxSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (maxSize <= 0)
    {
        maxSize = 16384;
    }
    // Tested while still float, because casting a value too large for an int is undefined. The
    // negated form also refuses NaN, for which every comparison is false. The bounds guarantee at
    // least one pixel each way.
    if (!(wPixels >= 1 && hPixels >= 1 && wPixels <= maxSize && hPixels <= maxSize))
    {
        CCLog("CCRenderTexture: invalid size %d x %d", w, h);
        return false;
    }
    w = static_cast<int>(wPixels);
    h = static_cast<int>(hPixels);

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);

    unsigned int powW = static_cast<unsigned int>(w);
    unsigned int powH = static_cast<unsigned int>(h);
    // Without support for other sizes, 200 x 100 is stored in a 256 x 128 texture. The content
    // size handed to the texture stays 200 x 100, and begin and newCCImage work with that size.
    if (!CCConfiguration::sharedConfiguration()->supportsNPOT())
    {
        powW = static_cast<unsigned int>(ccNextPOT(powW));
        powH = static_cast<unsigned int>(ccNextPOT(powH));
    }

    // Four bytes a pixel are what RGBA8888 needs, so 256 x 128 takes 131072 bytes. The zeros make
    // the texture start out as transparent black instead of undefined memory.
    const size_t bytes = static_cast<size_t>(powW) * powH * 4;
    unsigned char* data = new (std::nothrow) unsigned char[bytes];
    if (!data)
    {
        return false;
    }
    memset(data, 0, bytes);
    // Must be set before newTexture is called, which takes the format from this member.
    m_ePixelFormat = eFormat;

    const CCSize sizeInPixels(static_cast<float>(w), static_cast<float>(h));
    m_pTexture.adopt(this, newTexture(data, powW, powH, sizeInPixels), "CCRenderTexture::initWithWidthAndHeight");
    if (!m_pTexture)
    {
        delete[] data;
        return false;
    }

    GLint oldRBO = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

    // The second texture serves only as a stand-by attachment that begin clears; init goes on even
    // if it cannot be made.
    if (hasQcomExtension())
    {
        m_pTextureCopy.adopt(this, newTexture(data, powW, powH, sizeInPixels),
                             "CCRenderTexture::initWithWidthAndHeight");
    }

    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);

    if (uDepthStencilFormat != 0)
    {
        glGenRenderbuffers(1, &m_uDepthRenderBufffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // Uses the padded size, since OpenGL ES 2 requires all attachments of a framebuffer to
        // have the same dimensions.
        glRenderbufferStorage(GL_RENDERBUFFER, uDepthStencilFormat, static_cast<GLsizei>(powW),
                              static_cast<GLsizei>(powH));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // This format packs depth and stencil into one buffer, so the same renderbuffer is
        // attached a second time. With other formats only the depth attachment is made.
        if (uDepthStencilFormat == GL_DEPTH24_STENCIL8_OES)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        }
    }

    delete[] data;
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        // Nothing could be drawn into it: give everything back and fail. The assertion comes
        // last, as a script error raised by it does not return here.
        CCLog("CCRenderTexture: framebuffer incomplete (0x%04X)", status);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
        releaseGLObjects();
        m_pTexture.reset();
        ccAssertFailed("Could not attach texture to framebuffer");
        return false;
    }

    m_pTexture->setAliasTexParameters();

    setSprite(CCSprite::createWithTexture(m_pTexture));
    // GL puts the first row of a rendered texture at the bottom, while the sprite expects it at
    // the top; without the flip the picture would stand on its head.
    m_pSprite->setScaleY(-1);
    // Colours blended onto a transparent texture already carry their alpha, so the source factor
    // is 1. Multiplying by alpha again would darken the half-transparent parts.
    const ccBlendFunc blend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_pSprite->setBlendFunc(blend);

    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));

    m_bAutoDraw = false;
    // The sprite is thus a child as well as a member, which is why draw has to leave it out when
    // it goes through the children.
    addChild(m_pSprite);
    return true;
}

void CCRenderTexture::setSprite(CCSprite* sprite) { m_pSprite.set(this, sprite, "CCRenderTexture::setSprite"); }

// Without a texture nothing is saved or switched, and a matching end then finds no entry of its
// own. Otherwise every begin needs one end, or the framebuffer, the viewport and both matrix
// stacks stay changed.
void CCRenderTexture::begin()
{
    if (!m_pTexture)
    {
        return;
    }
    SavedTarget saved;
    // Has to be read before glViewport below replaces it.
    glGetIntegerv(GL_VIEWPORT, saved.viewport);

    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLPushMatrix();

    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(director->getProjection());

    const CCSize texSize = m_pTexture->getContentSizeInPixels();
    const CCSize winSize = director->getWinSizeInPixels();
    // Keeps one drawn pixel equal to one texture pixel although the projection is made for the
    // window. With a window 960 wide and a texture 240 wide the ratio is 4; the box from -0.25 to
    // 0.25 scales x by 4, so a point at 240 lands where 960 would, on the right edge.
    const float widthRatio = winSize.width / texSize.width;
    const float heightRatio = winSize.height / texSize.height;

    glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));

    kmMat4 orthoMatrix;
    kmMat4OrthographicProjection(&orthoMatrix, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                 1.0f / heightRatio, -1, 1);
    kmGLMultMatrix(&orthoMatrix);

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    saved.framebuffer = m_nOldFBO;
    // The member holds just the latest framebuffer and is overwritten by a nested begin, so end
    // relies on this stack instead.
    m_savedTargets.push_back(saved);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);

    // Some tiled renderers want the attachment cleared through a second texture first.
    if (m_pTextureCopy && hasQcomExtension())
    {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTextureCopy->getName(), 0);
        CHECK_GL_ERROR_DEBUG();
        // The second texture is attached at this moment, so the picture already in the main one
        // survives the clear. The depth buffer is shared by both and does lose its content.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    }
}

void CCRenderTexture::end()
{
    // Stops before the matrix pops, which would otherwise remove entries that no begin of this
    // object pushed.
    if (m_savedTargets.empty())
    {
        CCLog("CCRenderTexture: end without begin");
        return;
    }
    const SavedTarget saved = m_savedTargets.back();
    m_savedTargets.pop_back();

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);

    // Undoes the two pushes of begin and leaves the modelview stack selected, as begin's own
    // pushes did.
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLPopMatrix();
}

// Clears whatever framebuffer is bound, so a caller that means the texture must have called begin.
// Clear values are global GL state: those selected by the flags are read first and put back
// afterwards, and the others are not touched.
void CCRenderTexture::clearWithValues(GLbitfield flags, const ccColor4F& color, float depthValue, int stencilValue)
{
    GLfloat clearColor[4] = {0, 0, 0, 0};
    GLfloat depthClearValue = 0;
    GLint stencilClearValue = 0;
    if (flags & GL_COLOR_BUFFER_BIT)
    {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        glClearColor(color.r, color.g, color.b, color.a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT)
    {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClearValue);
        glClearDepthf(depthValue);
    }
    if (flags & GL_STENCIL_BUFFER_BIT)
    {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilClearValue);
        glClearStencil(stencilValue);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT)
    {
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    }
    if (flags & GL_DEPTH_BUFFER_BIT)
    {
        glClearDepthf(depthClearValue);
    }
    if (flags & GL_STENCIL_BUFFER_BIT)
    {
        glClearStencil(stencilClearValue);
    }
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // The zeros for depth and stencil have no effect, as clearWithValues looks at a value only
    // when its bit is set.
    beginWithClear(r, g, b, a, 0, 0, GL_COLOR_BUFFER_BIT);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue)
{
    beginWithClear(r, g, b, a, depthValue, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue)
{
    beginWithClear(r, g, b, a, depthValue, stencilValue,
                   GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Leaves the texture as the drawing target, so the caller still owes an end.
void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                     GLbitfield flags)
{
    begin();
    clearWithValues(flags, ccc4f(r, g, b, a), depthValue, stencilValue);
}

void CCRenderTexture::clear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a);
    end();
}

void CCRenderTexture::clearDepth(float depthValue)
{
    begin();
    // The colour merely fills the parameter; without the colour bit it is not used.
    clearWithValues(GL_DEPTH_BUFFER_BIT, m_sClearColor, depthValue, 0);
    end();
}

void CCRenderTexture::clearStencil(int stencilValue)
{
    clearWithValues(GL_STENCIL_BUFFER_BIT, m_sClearColor, 0, stencilValue);
}

// Visits only the sprite on the normal path; the other children are reached through draw, and only
// with automatic drawing on. An invisible node returns before the matrix push, so push and pop
// stay balanced, and its texture is not refreshed either.
void CCRenderTexture::visit()
{
    m_nDrawOrder = ++g_drawOrder;
    if (!m_bVisible)
    {
        return;
    }
    kmGLPushMatrix();
    const bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive)
    {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    // The sprite comes before draw, so with automatic drawing it shows what the previous pass put
    // into the texture.
    if (m_pSprite)
    {
        m_pSprite->visit();
    }
    draw();
    m_uOrderOfArrival = 0;
    if (m_pGrid && m_pGrid->isActive())
    {
        m_pGrid->afterDraw(this);
    }
    kmGLPopMatrix();
}

void CCRenderTexture::draw()
{
    if (!m_bAutoDraw)
    {
        return;
    }
    begin();
    // With no flags set, the new drawing is added on top of the earlier picture.
    if (m_uClearFlags)
    {
        clearWithValues(m_uClearFlags, m_sClearColor, m_fClearDepth, m_nClearStencil);
    }
    sortAllChildren();
    if (m_pChildren)
    {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            // The sprite samples the very texture being drawn into, and GL leaves the result of
            // such a loop undefined.
            if (child != m_pSprite)
            {
                static_cast<CCNode*>(child)->visit();
            }
        }
    }
    end();
}

// Reads the texture back into a new image that the caller must delete, as both saveToFile methods
// do. Returns null for other pixel formats, without a texture or when memory runs out.
CCImage* CCRenderTexture::newCCImage(bool flipImage)
{
    CCAssertOrReturn(m_ePixelFormat == kCCTexture2DPixelFormat_RGBA8888, "only RGBA8888 can be saved as image",
                     nullptr);
    if (!m_pTexture)
    {
        return nullptr;
    }
    const CCSize size = m_pTexture->getContentSizeInPixels();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t bytes = rowBytes * static_cast<size_t>(height);

    std::vector<unsigned char> read;
    std::vector<unsigned char> flipped;
    // Both buffers are obtained before begin, so running out of memory returns with no target left
    // switched.
    try
    {
        read.resize(bytes);
        if (flipImage)
        {
            flipped.resize(bytes);
        }
    }
    catch (const std::bad_alloc&)
    {
        CCLog("CCRenderTexture: not enough memory for a %d x %d image", width, height);
        return nullptr;
    }

    begin();
    // Rows must follow each other without padding, as the flip below steps by rowBytes. For a
    // width of 3 that is 12 bytes, where an alignment of 8 would make it 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    end();

    unsigned char* pixels = read.data();
    if (flipImage)
    {
        // GL reads rows bottom-up.
        for (int i = 0; i < height; ++i)
        {
            // Row i is taken from the other end: with a height of 3, rows 0, 1 and 2 come from 2,
            // 1 and 0.
            memcpy(&flipped[static_cast<size_t>(i) * rowBytes], &read[static_cast<size_t>(height - i - 1) * rowBytes],
                   rowBytes);
        }
        pixels = flipped.data();
    }

    return ccNewIfInit<CCImage>([&](CCImage* p) {
        return p->initWithImageData(pixels, static_cast<int>(bytes), kFmtRawData, width, height, 8);
    });
}

bool CCRenderTexture::saveToFile(const char* szFilePath)
{
    // Asks for the flipped image, because image files start with the top row.
    CCImage* image = newCCImage(true);
    if (!image)
    {
        return false;
    }
    const bool saved = image->saveToFile(szFilePath, false);
    delete image;
    return saved;
}

bool CCRenderTexture::saveToFile(const char* name, EImageFormat format)
{
    CCAssertOrReturn(format == kFmtJpg || format == kFmtPng,
                     "the image can only be saved as JPG or PNG format", false);
    CCImage* image = newCCImage(true);
    if (!image)
    {
        return false;
    }
    // A null name counts as an empty one, since appending a null pointer to a std::string is
    // undefined. Unlike the overload above, which uses its path as given, this one puts the file
    // under the writable path.
    const std::string fullPath = CCFileUtils::sharedFileUtils()->getWritablePath() + (name ? name : "");
    const bool saved = image->saveToFile(fullPath.c_str(), true);
    delete image;
    return saved;
}

NS_CC_END
