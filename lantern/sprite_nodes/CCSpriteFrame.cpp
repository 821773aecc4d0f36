/*
 * Describes one image within a texture and keeps its lengths both in pixels and in points, where
 * pixels are points times the director's content scale factor. The short inits take points,
 * convert them and pass on to the long ones, which take pixels and derive the points. A frame
 * either holds its texture or carries a file name, which getTexture() looks up in the texture
 * cache.
 */
#include "sprite_nodes/CCSpriteFrame.h"

#include "CCDirector.h"
#include "cocoa/ccCreateIfInit.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

float scale()
{
    return CCDirector::sharedDirector()->getContentScaleFactor();
}

// At a factor of 2, the rectangle (10, 20, 30, 40) in points becomes (20, 40, 60, 80) in pixels;
// unscaled() turns it back.
CCRect scaled(const CCRect& r, float s)
{
    return CCRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

CCRect unscaled(const CCRect& r, float s)
{
    return CCRect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

// The init's result is not looked at, so a frame is returned in any case; the inits passed in here
// all end in true.
template <typename Init>
CCSpriteFrame* createWith(Init init)
{
    CCSpriteFrame* frame = new CCSpriteFrame();
    init(frame);
    frame->autorelease();
    return frame;
}

}  // namespace

CCSpriteFrame::CCSpriteFrame()
    : m_bRotated(false)
{
}

CCSpriteFrame::~CCSpriteFrame() {}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect)
{
    return createWith([&](CCSpriteFrame* f) { f->initWithTextureFilename(filename, rect); });
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                     const CCSize& originalSize)
{
    return createWith(
        [&](CCSpriteFrame* f) { f->initWithTextureFilename(filename, rect, rotated, offset, originalSize); });
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return createWith([&](CCSpriteFrame* f) { f->initWithTexture(texture, rect); });
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize)
{
    return createWith([&](CCSpriteFrame* f) { f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    // The long init expects pixels, so the conversion happens here once, and the untrimmed size is
    // taken from the converted rectangle.
    CCRect pixels = scaled(rect, scale());
    return initWithTexture(texture, pixels, false, CCPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect)
{
    CCRect pixels = scaled(rect, scale());
    return initWithTextureFilename(filename, pixels, false, CCPointZero, pixels.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize)
{
    m_pobTexture.set(this, texture, "CCSpriteFrame::initWithTexture");
    // The points are worked out with the factor as it is now; a later change of the factor does
    // not reach them.
    float s = scale();
    m_obRectInPixels = rect;
    m_obRect = unscaled(rect, s);
    m_obOffsetInPixels = offset;
    m_obOffset = CCPoint(offset.x / s, offset.y / s);
    m_obOriginalSizeInPixels = originalSize;
    m_obOriginalSize = CCSize(originalSize.width / s, originalSize.height / s);
    m_bRotated = rotated;
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize)
{
    // A null texture is passed so that getTexture() falls through to the file name.
    initWithTexture(nullptr, rect, rotated, offset, originalSize);
    // A null pointer must not be assigned to a std::string, so it is replaced first.
    m_strTextureFilename = filename ? filename : "";
    return true;
}

void CCSpriteFrame::setRect(const CCRect& rect)
{
    m_obRect = rect;
    m_obRectInPixels = scaled(rect, scale());
}

void CCSpriteFrame::setRectInPixels(const CCRect& rectInPixels)
{
    m_obRectInPixels = rectInPixels;
    m_obRect = unscaled(rectInPixels, scale());
}

void CCSpriteFrame::setOffset(const CCPoint& offset)
{
    float s = scale();
    m_obOffset = offset;
    m_obOffsetInPixels = CCPoint(offset.x * s, offset.y * s);
}

void CCSpriteFrame::setOffsetInPixels(const CCPoint& offsetInPixels)
{
    float s = scale();
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = CCPoint(offsetInPixels.x / s, offsetInPixels.y / s);
}

CCTexture2D* CCSpriteFrame::getTexture()
{
    // The held texture wins over the file name. An image found by name is not stored in the frame,
    // so each call asks the cache again.
    if (m_pobTexture) return m_pobTexture;
    if (!m_strTextureFilename.empty())
        return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) { m_pobTexture.set(this, texture, "CCSpriteFrame::setTexture"); }

CCObject* CCSpriteFrame::copyWithZone(CCZone* pZone)
{
    (void)pZone;
    // The pixel values are copied and the points derived from them anew. The init clears the
    // texture, so setTexture() has to come after it.
    CCSpriteFrame* copy = ccNewIfInit<CCSpriteFrame>([&](CCSpriteFrame* p) {
        return p->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated,
                                          m_obOffsetInPixels, m_obOriginalSizeInPixels);
    });
    if (!copy)
        return nullptr;
    copy->setTexture(m_pobTexture);
    return copy;
}

NS_CC_END
