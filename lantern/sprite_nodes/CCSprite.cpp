/*
 * Builds one coloured, textured quad per sprite and gets it on screen by one of two routes. A
 * sprite on its own keeps its corners in local space, and draw sends them straight to GL. A
 * batched sprite writes batch-space corners into the shared atlas from updateTransform. The
 * initialisers lead to the three-argument initWithTexture, which sets the texture before the
 * rectangle because texture coordinates depend on the texture's size. After that, setters either
 * rewrite m_sQuad at once or mark it dirty for the next updateTransform, depending on whether
 * m_pobBatchNode is set.
 */
#include "sprite_nodes/CCSprite.h"

#include <cstdio>
#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

const char* const kWhiteTextureKey = "cc_2x2_white_image";
// Sixteen bytes for 2 x 2 pixels make four bytes per pixel; the size passed to initWithImageData
// is taken from this array, so the dimensions given there must change with it.
unsigned char cc_2x2_white_image[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Looks the texture up by key first, so sprites without a texture share one cached copy and the
// image is built only on a miss. The result can still be null after the assert when the image or
// texture could not be made, which is why setTexture tests the pointer again.
CCTexture2D* whiteTexture()
{
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = cache->textureForKey(kWhiteTextureKey);
    if (!texture) {
        CCScopedRef<CCImage> image = ccScopedIfInit<CCImage>([&](CCImage* p) {
            return p->initWithImageData(cc_2x2_white_image, sizeof(cc_2x2_white_image), kFmtRawData, 2, 2, 8);
        });
        if (image) {
            texture = cache->addUIImage(image.get(), kWhiteTextureKey);
        }
        CCAssert(texture != nullptr, "The 2x2 empty texture was created unsuccessfully.");
    }
    return texture;
}

ccVertex3F vertex3(float x, float y, float z)
{
    ccVertex3F v = {x, y, z};
    return v;
}

ccTex2F tex2(float u, float v)
{
    ccTex2F t = {u, v};
    return t;
}

// Pixels per point. Sprite rectangles are kept in points, while texture sizes are in pixels, so
// setTextureCoords and displayFrame multiply by this.
float contentScale()
{
    return CCDirector::sharedDirector()->getContentScaleFactor();
}

}  // namespace

CCSprite* CCSprite::create()
{
    return ccCreateIfInit<CCSprite>([&](CCSprite* sprite) { return sprite->init(); });
}

// initWithFile returns false for a null name or an image the texture cache cannot supply, and that
// result is what the creation helper is given.
CCSprite* CCSprite::create(const char* pszFileName)
{
    return ccCreateIfInit<CCSprite>([&](CCSprite* sprite) { return sprite->initWithFile(pszFileName); });
}

CCSprite* CCSprite::create(const char* pszFileName, const CCRect& rect)
{
    return ccCreateIfInit<CCSprite>([&](CCSprite* sprite) { return sprite->initWithFile(pszFileName, rect); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture)
{
    return ccCreateIfInit<CCSprite>([&](CCSprite* sprite) { return sprite->initWithTexture(pTexture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture, const CCRect& rect)
{
    return ccCreateIfInit<CCSprite>([&](CCSprite* sprite) { return sprite->initWithTexture(pTexture, rect); });
}

// A null frame returns null here quietly, before initWithSpriteFrame could raise its assert.
CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* pSpriteFrame)
{
    if (!pSpriteFrame) {
        return nullptr;
    }
    return ccCreateIfInit<CCSprite>([&](CCSprite* sprite) { return sprite->initWithSpriteFrame(pSpriteFrame); });
}

// A null name skips the cache lookup and takes the same path as an unknown one.
CCSpriteFrame* CCSprite::namedFrame(const char* pszSpriteFrameName)
{
    CCSpriteFrame* frame = pszSpriteFrameName
                               ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName)
                               : nullptr;
    if (!frame) {
        char msg[256] = {0};
        // Passing null to %s is undefined, hence the empty string. A long name is cut to fit the
        // 256 bytes, terminator included.
        std::snprintf(msg, sizeof(msg), "Invalid spriteFrameName: %s", pszSpriteFrameName ? pszSpriteFrameName : "");
        ccAssertFailed(msg);
    }
    return frame;
}

// namedFrame has already reported a missing frame, so the null is simply passed on.
CCSprite* CCSprite::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    CCSpriteFrame* frame = namedFrame(pszSpriteFrameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

// The zero rectangle matters beyond tidiness: setTexture takes a zero m_obRect as the sign that no
// area has been chosen yet and then uses the whole texture.
CCSprite::CCSprite()
    : m_pobTextureAtlas()
    , m_uAtlasIndex(CCSpriteIndexNotInitialized)
    , m_pobBatchNode()
    , m_bDirty(false)
    , m_bRecursiveDirty(false)
    , m_bHasChildren(false)
    , m_bShouldBeHidden(false)
    , m_transformToBatch(CCAffineTransformMakeIdentity())
    , m_sBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
    , m_obRect(CCRectZero)
    , m_bRectRotated(false)
    , m_obOffsetPosition(CCPointZero)
    , m_obUnflippedOffsetPositionFromCenter(CCPointZero)
    , m_bFlipX(false)
    , m_bFlipY(false)
{
    std::memset(&m_sQuad, 0, sizeof(m_sQuad));
}

CCSprite::~CCSprite() {}

// Goes through the two-argument form because the one-argument form refuses a null texture. The
// outcome is a sprite with the white texture and a zero-sized quad, so it shows nothing until
// setTextureRect gives it an area.
bool CCSprite::init()
{
    return initWithTexture(nullptr, CCRectZero);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture)
{
    CCAssertOrReturn(pTexture != nullptr, "Invalid texture for sprite", false);
    CCRect rect = CCRectZero;
    // The content size is in points, like the rectangles callers pass in, so the sprite covers the
    // whole texture.
    rect.size = pTexture->getContentSize();
    return initWithTexture(pTexture, rect);
}

// The virtual call to the three-argument form lets a subclass change initialisation by overriding
// that form alone.
bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect)
{
    return initWithTexture(pTexture, rect, false);
}

// The common end of the initialisers. It resets batch, flip, colour and offset state first, then
// applies shader, texture and rectangle in that order.
bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated)
{
    if (!CCNode::init()) {
        return false;
    }
    // Cleared before the setters below run: with a batch node still set, setTexture would only
    // compare textures and setTextureRect would put off the vertices.
    m_pobBatchNode = nullptr;
    m_bRecursiveDirty = false;
    setDirty(false);

    m_bOpacityModifyRGB = true;
    m_sBlendFunc.src = GL_ONE;
    m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    m_bFlipX = m_bFlipY = false;

    setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The trim offset in m_obUnflippedOffsetPositionFromCenter is not reset here; setDisplayFrame
    // is what replaces it.
    m_obOffsetPosition = CCPointZero;
    m_bHasChildren = false;

    std::memset(&m_sQuad, 0, sizeof(m_sQuad));
    // Starting colour for a sprite whose texture has premultiplied alpha. If setTexture finds
    // otherwise, updateBlendFunc switches the opacity mode and the corners are coloured again.
    const ccColor4B white = {255, 255, 255, 255};
    m_sQuad.bl.colors = white;
    m_sQuad.br.colors = white;
    m_sQuad.tl.colors = white;
    m_sQuad.tr.colors = white;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    // Must come before setTextureRect, which divides by this texture's pixel size. On a first
    // initialisation m_obRect is still zero, so this call briefly selects the whole texture; the
    // next line then puts the requested rectangle in its place, even when that is empty.
    setTexture(pTexture);
    setTextureRect(rect, rotated, rect.size);
    // Also resets the atlas index and atlas pointer, leaving the sprite ready to draw alone.
    setBatchNode(nullptr);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame)
{
    CCAssertOrReturn(pSpriteFrame != nullptr, "CCSprite::initWithSpriteFrame: the sprite frame is nil", false);
    // This pass knows only texture and rectangle, treating the frame as upright and untrimmed.
    // setDisplayFrame then adds the rotation, the trim offset and the original size.
    const bool result = initWithTexture(pSpriteFrame->getTexture(), pSpriteFrame->getRect());
    setDisplayFrame(pSpriteFrame);
    return result;
}

bool CCSprite::initWithSpriteFrameName(const char* pszSpriteFrameName)
{
    CCAssertOrReturn(pszSpriteFrameName != nullptr, "CCSprite::initWithSpriteFrameName: the frame name is nil", false);
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName);
    // An unknown name gives a null frame, which initWithSpriteFrame rejects with false.
    return initWithSpriteFrame(frame);
}

// A null name, an unknown animation or an index outside the list leaves the current frame showing.
// With three frames, indexes 0 to 2 are accepted and 3 is refused.
void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    CCAssertOrReturn(animationName != nullptr,
                     "CCSprite#setDisplayFrameWithAnimationName. animationName must not be NULL");
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    CCAssertOrReturn(animation != nullptr, "CCSprite#setDisplayFrameWithAnimationName: Frame not found");
    CCArray* frames = animation->getFrames();
    CCAssertOrReturn(frames && frameIndex >= 0 && (unsigned int)frameIndex < frames->count(),
                     "CCSprite#setDisplayFrame. Invalid frame");
    CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(frameIndex));
    CCAssertOrReturn(frame != nullptr, "CCSprite#setDisplayFrame. Invalid frame");
    setDisplayFrame(frame->getSpriteFrame());
}

void CCSprite::setDisplayFrame(CCSpriteFrame* pNewFrame)
{
    CCAssertOrReturn(pNewFrame != nullptr, "CCSprite::setDisplayFrame() - Invalid frame");
    // Stored before any call to setTextureRect, since that method derives m_obOffsetPosition from
    // it.
    m_obUnflippedOffsetPositionFromCenter = pNewFrame->getOffset();
    CCTexture2D* newTexture = pNewFrame->getTexture();
    // Skipping an unchanged texture also keeps a blend function set by the caller, because
    // setTexture would recompute it. For a batched sprite, a frame from a different GL texture is
    // refused inside setTexture.
    if (newTexture != m_pobTexture) {
        setTexture(newTexture);
    }
    m_bRectRotated = pNewFrame->isRotated();
    setTextureRect(pNewFrame->getRect(), m_bRectRotated, pNewFrame->getOriginalSize());
}

// Compares the rectangle, GL texture name and trim offset. Rotation and original size take no
// part, so frames differing only in those count as the same.
bool CCSprite::isFrameDisplayed(CCSpriteFrame* pFrame)
{
    if (!pFrame || !pFrame->getTexture() || !m_pobTexture) {
        return false;
    }
    return pFrame->getRect().equals(m_obRect) && pFrame->getTexture()->getName() == m_pobTexture->getName()
           && pFrame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

// Builds a new frame from the current state, converting points to pixels on the way: at a scale
// factor of 2, a 30 x 20 rectangle is passed on as 60 x 40. The content size stands in for the
// untrimmed size, as setTextureRect stored it there.
CCSpriteFrame* CCSprite::displayFrame()
{
    const float s = contentScale();
    const CCRect rect(m_obRect.origin.x * s, m_obRect.origin.y * s, m_obRect.size.width * s,
                      m_obRect.size.height * s);
    const CCPoint offset(m_obUnflippedOffsetPositionFromCenter.x * s,
                         m_obUnflippedOffsetPositionFromCenter.y * s);
    const CCSize size(m_obContentSize.width * s, m_obContentSize.height * s);
    return CCSpriteFrame::createWithTexture(m_pobTexture, rect, m_bRectRotated, offset, size);
}

bool CCSprite::initWithFile(const char* pszFilename)
{
    CCAssertOrReturn(pszFilename != nullptr, "Invalid filename for sprite", false);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    // A failed load returns false without an assert, unlike a null file name.
    if (!texture) {
        return false;
    }
    CCRect rect = CCRectZero;
    rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithFile(const char* pszFilename, const CCRect& rect)
{
    CCAssertOrReturn(pszFilename != nullptr, "Invalid filename for sprite", false);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    if (!texture) {
        return false;
    }
    return initWithTexture(texture, rect);
}

// Switches the sprite between the two drawing routes. Joining a batch only resets the matrix and
// adopts the atlas; it neither assigns an atlas index nor marks the quad dirty.
void CCSprite::setBatchNode(CCSpriteBatchNode* pobSpriteBatchNode)
{
    m_pobBatchNode = pobSpriteBatchNode;
    if (!m_pobBatchNode) {
        m_uAtlasIndex = CCSpriteIndexNotInitialized;
        setTextureAtlas(nullptr);
        m_bRecursiveDirty = false;
        setDirty(false);

        // While batched, the corners were in batch space with the sprite's transform already
        // applied. They go back to local space here, since drawing alone applies the node's
        // transform in the shader and would otherwise count it twice.
        const float x1 = m_obOffsetPosition.x;
        const float y1 = m_obOffsetPosition.y;
        const float x2 = x1 + m_obRect.size.width;
        const float y2 = y1 + m_obRect.size.height;
        m_sQuad.bl.vertices = vertex3(x1, y1, 0);
        m_sQuad.br.vertices = vertex3(x2, y1, 0);
        m_sQuad.tl.vertices = vertex3(x1, y2, 0);
        m_sQuad.tr.vertices = vertex3(x2, y2, 0);
    } else {
        m_transformToBatch = CCAffineTransformMakeIdentity();
        setTextureAtlas(m_pobBatchNode->getTextureAtlas());
    }
}

void CCSprite::setTextureAtlas(CCTextureAtlas* pobTextureAtlas)
{
    m_pobTextureAtlas = pobTextureAtlas;
}

// Null selects the shared white texture for a sprite drawn alone. A batched sprite never changes
// texture here: the call only checks that the GL name matches the atlas's, and null is refused.
void CCSprite::setTexture(CCTexture2D* texture)
{
    if (m_pobBatchNode) {
        CCTexture2D* batchTexture = textureForCoords();
        CCAssertOrReturn(texture && batchTexture && texture->getName() == batchTexture->getName(),
                         "CCSprite: Batched sprites should use the same texture as the batchnode");
        return;
    }
    if (!texture) {
        texture = whiteTexture();
    }
    // When the texture is unchanged or the owner's set call returns false, rectangle and blend
    // function stay as they were.
    if (m_pobTexture != texture && m_pobTexture.set(this, texture, "CCSprite::setTexture"))
    {
        // Only a sprite without a rectangle gets the full texture. Otherwise the old rectangle and
        // its texture coordinates remain, so a caller changing to a texture of another size must
        // follow with setTextureRect, as setDisplayFrame does.
        if (texture && m_obRect.equals(CCRectZero)) {
            CCRect rect = CCRectZero;
            rect.size = texture->getContentSize();
            setTextureRect(rect);
        }
        updateBlendFunc();
    }
}

void CCSprite::setTextureRect(const CCRect& rect)
{
    setTextureRect(rect, false, rect.size);
}

// Takes the visible rectangle in points and the size of the picture before trimming, which becomes
// the content size. The rotation flag must be stored before setTextureCoords reads it, and the
// content size and m_obRect before the offset is worked out.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize)
{
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The trim offset is measured from the centre, so mirroring the sprite just negates it.
    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (m_bFlipY) {
        relativeOffset.y = -relativeOffset.y;
    }
    // Turns the centre offset into the quad's lower left corner. For a 100 x 80 picture trimmed to
    // 60 x 40 with offset (5, -10), x is 5 + 20 = 25 and y is -10 + 20 = 10. Flipped on x, it
    // starts at -5 + 20 = 15.
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    // The new texture coordinates are already in m_sQuad; updateTransform computes the matching
    // corners and uploads both together.
    if (m_pobBatchNode) {
        setDirty(true);
        return;
    }
    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = vertex3(x1, y1, 0);
    m_sQuad.br.vertices = vertex3(x2, y1, 0);
    m_sQuad.tl.vertices = vertex3(x1, y2, 0);
    m_sQuad.tr.vertices = vertex3(x2, y2, 0);
}

// The texture the quad really samples: the atlas's while batched, the sprite's own otherwise. Null
// is possible when the batched sprite has no atlas.
CCTexture2D* CCSprite::textureForCoords()
{
    if (m_pobBatchNode) {
        return m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr;
    }
    return m_pobTexture;
}

// Without a slot in the atlas there is nowhere to write, so the dirty flag leaves the upload to a
// later updateTransform.
void CCSprite::updateBatchedQuad()
{
    if (m_uAtlasIndex != CCSpriteIndexNotInitialized && m_pobTextureAtlas) {
        m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
    } else {
        setDirty(true);
    }
}

// Recomputes the batch-space quad of a dirty sprite and writes it to its atlas slot. A parent must
// be processed before its children, because they read its m_transformToBatch and
// m_bShouldBeHidden.
void CCSprite::updateTransform()
{
    CCSpriteBatchNode* batch = m_pobBatchNode.get();
    CCAssertOrReturn(batch, "updateTransform is only valid when CCSprite is being rendered "
                            "using an CCSpriteBatchNode");
    if (isDirty()) {
        CCSprite* parentSprite = nullptr;
        // A direct child of the batch node has no parent sprite, so its own matrix is already the
        // batch matrix.
        if (m_pParent && m_pParent != batch) {
            parentSprite = dynamic_cast<CCSprite*>(m_pParent);
            CCAssertOrReturn(parentSprite, "Logic error in CCSprite. Parent must be a CCSprite");
        }
        if (!m_bVisible || (parentSprite && parentSprite->m_bShouldBeHidden)) {
            // The atlas slot stays occupied, so hiding collapses all four corners to one point,
            // which covers no pixels. The flag passes the hidden state down to child sprites.
            m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices =
                vertex3(0, 0, 0);
            m_bShouldBeHidden = true;
        } else {
            m_bShouldBeHidden = false;
            if (!parentSprite) {
                m_transformToBatch = nodeToParentTransform();
            } else {
                // The sprite's own matrix applies first, then the parent's. A child matrix
                // shifting by (10, 0) under a parent matrix that doubles and then shifts by (100,
                // 50) takes the origin to (120, 50).
                m_transformToBatch =
                    CCAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);
            }
            const CCAffineTransform& t = m_transformToBatch;
            const float x1 = m_obOffsetPosition.x;
            const float y1 = m_obOffsetPosition.y;
            const float x2 = x1 + m_obRect.size.width;
            const float y2 = y1 + m_obRect.size.height;
            const float z = m_fVertexZ;
            // Each corner goes through the matrix on the CPU. With a = d = 2, b = c = 0, a shift
            // of (100, 50), no offset and a 20 x 10 rectangle, bl becomes (100, 50) and tr (140,
            // 70).
            m_sQuad.bl.vertices = vertex3(t.a * x1 + t.c * y1 + t.tx, t.b * x1 + t.d * y1 + t.ty, z);
            m_sQuad.br.vertices = vertex3(t.a * x2 + t.c * y1 + t.tx, t.b * x2 + t.d * y1 + t.ty, z);
            m_sQuad.tr.vertices = vertex3(t.a * x2 + t.c * y2 + t.tx, t.b * x2 + t.d * y2 + t.ty, z);
            m_sQuad.tl.vertices = vertex3(t.a * x1 + t.c * y2 + t.tx, t.b * x1 + t.d * y2 + t.ty, z);
        }
        CCTextureAtlas* atlas = m_pobTextureAtlas.get();
        if (atlas && m_uAtlasIndex != CCSpriteIndexNotInitialized) {
            atlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        }
        // Clearing this lets markDirtyForBatch mark the sprite again on its next change.
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    // Runs for clean sprites too, and only after this sprite's matrix is final.
    CCNode::updateTransform();
}

void CCSprite::addChild(CCNode* pChild)
{
    CCNode::addChild(pChild);
}

void CCSprite::addChild(CCNode* pChild, int zOrder)
{
    CCNode::addChild(pChild, zOrder);
}

// The batch checks live in this overload. While batched, the child gets its atlas place before it
// is linked as a node, so a refusal at any step leaves the tree unchanged.
void CCSprite::addChild(CCNode* pChild, int zOrder, int tag)
{
    CCAssertOrReturn(pChild != nullptr, "Argument must be non-NULL");
    if (m_pobBatchNode) {
        CCAssertOrReturn(pChild->getParent() == nullptr, "child already added. It can't be added again");
        CCTexture2D* texture = textureForCoords();
        // The whole subtree is checked before anything changes.
        const char* refusal = CCSpriteBatchNode::refusalForSubtree(
            pChild, texture ? texture->getName() : 0,
            "CCSprite only supports CCSprites as children when using CCSpriteBatchNode", "");
        CCAssertOrReturn(refusal == nullptr, refusal);
        // The cast relies on the subtree check above having turned away nodes that are not
        // sprites.
        if (!m_pobBatchNode->appendChild(static_cast<CCSprite*>(pChild))) {
            return;  // the atlas cannot grow: the child is not added
        }
        if (!m_bReorderChildDirty) {
            setReorderChildDirtyRecursively();
        }
    }
    CCNode::addChild(pChild, zOrder, tag);
    m_bHasChildren = true;
}

// An unchanged z order costs nothing. In a batch the draw order follows the atlas, so the batch
// node must be told to reorder as well; an already set dirty flag means that request was made
// earlier.
void CCSprite::reorderChild(CCNode* pChild, int zOrder)
{
    CCAssertOrReturn(pChild != nullptr, "CCSprite::reorderChild: the child is nil");
    CCAssertOrReturn(m_pChildren && m_pChildren->containsObject(pChild),
                     "CCSprite::reorderChild: the node is not a child of this sprite; nothing is reordered");
    if (zOrder == pChild->getZOrder()) {
        return;
    }
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    CCNode::reorderChild(pChild, zOrder);
}

void CCSprite::removeChild(CCNode* pChild, bool bCleanup)
{
    if (m_pobBatchNode) {
        // The cast gives null for a null or non-sprite child, and only the atlas step is then
        // skipped. The atlas quad goes first, while the child is still linked to this sprite.
        if (CCSprite* sprite = dynamic_cast<CCSprite*>(pChild)) {
            m_pobBatchNode->removeSpriteFromAtlas(sprite);
        }
    }
    CCNode::removeChild(pChild, bCleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool bCleanup)
{
    if (m_pobBatchNode && m_pChildren) {
        CCObject* object = nullptr;
        CCARRAY_FOREACH(m_pChildren, object)
        {
            if (CCSprite* child = dynamic_cast<CCSprite*>(object)) {
                m_pobBatchNode->removeSpriteFromAtlas(child);
            }
        }
    }
    CCNode::removeAllChildrenWithCleanup(bCleanup);
    m_bHasChildren = false;
}

// The early return is sound for batched trees because setReorderChildDirtyRecursively marks the
// ancestors too: a clean sprite has no descendant waiting to be sorted.
void CCSprite::sortAllChildren()
{
    if (!m_bReorderChildDirty) {
        return;
    }
    CCNode::sortAllChildren();
    if (m_pobBatchNode && m_pChildren) {
        CCObject* object = nullptr;
        CCARRAY_FOREACH(m_pChildren, object)
        {
            static_cast<CCNode*>(object)->sortAllChildren();
        }
    }
    m_bReorderChildDirty = false;
}

// Marks this sprite and the sprites above it, stopping at the batch node or the first ancestor
// that is not a sprite. The early return ends repeated visits, as the recursive call and the loop
// climb the same chain.
void CCSprite::setReorderChildDirtyRecursively()
{
    if (m_bReorderChildDirty) {
        return;
    }
    m_bReorderChildDirty = true;
    CCSpriteBatchNode* batch = m_pobBatchNode.get();
    for (CCNode* node = m_pParent; node && node != batch; node = node->getParent()) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(node);
        if (!sprite) {
            break;
        }
        sprite->setReorderChildDirtyRecursively();
    }
}


// Fills the texture coordinates of m_sQuad, scaling its own copy of the rectangle to pixels. At
// scale 2, a 20 x 10 rectangle at (10, 0) becomes 40 x 20 at (20, 0); in a 200 x 100 texture that
// gives left 0.1, right 0.3, top 0 and bottom 0.2.
void CCSprite::setTextureCoords(CCRect rect)
{
    const float s = contentScale();
    rect = CCRect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);

    CCTexture2D* tex = textureForCoords();
    if (!tex) {
        return;
    }
    const float W = static_cast<float>(tex->getPixelsWide());
    const float H = static_cast<float>(tex->getPixelsHigh());

    float left, right, top, bottom;
    // A rotated frame lies on its side, so its width runs down the texture. A 20 x 10 rectangle at
    // the origin of a 100 x 100 texture covers u from 0 to 0.1 and v from 0 to 0.2, with bl at (0,
    // 0) and br at (0, 0.2).
    if (m_bRectRotated) {
        left = rect.origin.x / W;
        right = (rect.origin.x + rect.size.height) / W;
        top = rect.origin.y / H;
        bottom = (rect.origin.y + rect.size.width) / H;
        // Because the sprite's x axis runs along v here, a horizontal flip swaps top and bottom,
        // and a vertical flip swaps left and right.
        if (m_bFlipX) {
            std::swap(top, bottom);
        }
        if (m_bFlipY) {
            std::swap(left, right);
        }
        m_sQuad.bl.texCoords = tex2(left, top);
        m_sQuad.br.texCoords = tex2(left, bottom);
        m_sQuad.tl.texCoords = tex2(right, top);
        m_sQuad.tr.texCoords = tex2(right, bottom);
    } else {
        left = rect.origin.x / W;
        right = (rect.origin.x + rect.size.width) / W;
        top = rect.origin.y / H;
        bottom = (rect.origin.y + rect.size.height) / H;
        if (m_bFlipX) {
            std::swap(left, right);
        }
        if (m_bFlipY) {
            std::swap(top, bottom);
        }
        m_sQuad.bl.texCoords = tex2(left, bottom);
        m_sQuad.br.texCoords = tex2(right, bottom);
        m_sQuad.tl.texCoords = tex2(left, top);
        m_sQuad.tr.texCoords = tex2(right, top);
    }
}

void CCSprite::setFlipX(bool bFlipX)
{
    if (m_bFlipX != bFlipX) {
        m_bFlipX = bFlipX;
        // Passing the current values back redoes both the mirrored texture coordinates and the
        // trim offset, which changes sign with the flip.
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

void CCSprite::setFlipY(bool bFlipY)
{
    if (m_bFlipY != bFlipY) {
        m_bFlipY = bFlipY;
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

// Matches the blending to the texture's alpha. Premultiplied colours must not be multiplied by
// alpha again, so the source factor is GL_ONE and updateColor scales the vertex colour instead.
// Any blend function set earlier is overwritten.
void CCSprite::updateBlendFunc()
{
    CCAssertOrReturn(!m_pobBatchNode, "CCSprite: updateBlendFunc doesn't work when the sprite is "
                                      "rendered using a CCSpriteBatchNode");
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc.src = GL_SRC_ALPHA;
        m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        setOpacityModifyRGB(false);
    } else {
        m_sBlendFunc.src = GL_ONE;
        m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        setOpacityModifyRGB(true);
    }
}

void CCSprite::updateColor()
{
    ccColor4B color4 = {m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b,
                        m_uDisplayedOpacity};
    // With premultiplied alpha, fading must darken the colour too. Colour (200, 100, 50) at
    // opacity 128 has a factor of about 0.502 and becomes (100, 50, 25), fractions being cut off.
    if (m_bOpacityModifyRGB) {
        const float factor = m_uDisplayedOpacity / 255.0f;
        color4.r = static_cast<GLubyte>(color4.r * factor);
        color4.g = static_cast<GLubyte>(color4.g * factor);
        color4.b = static_cast<GLubyte>(color4.b * factor);
    }
    m_sQuad.bl.colors = color4;
    m_sQuad.br.colors = color4;
    m_sQuad.tl.colors = color4;
    m_sQuad.tr.colors = color4;
    if (m_pobBatchNode) {
        updateBatchedQuad();
    }
}

void CCSprite::setColor(const ccColor3B& color3)
{
    // The base call comes first, as updateColor reads the displayed colour rather than the
    // argument.
    CCNode::setColor(color3);
    updateColor();
}

void CCSprite::setOpacity(uint8_t opacity)
{
    CCNode::setOpacity(opacity);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify)
{
    if (m_bOpacityModifyRGB != modify) {
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor)
{
    CCNode::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    CCNode::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::draw()
{
    CCAssertOrReturn(!m_pobBatchNode, "If CCSprite is being rendered by CCSpriteBatchNode, "
                                      "CCSprite#draw SHOULD NOT be called");
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    // The program must be current before its uniforms are set, since GL writes uniforms to the
    // program in use.
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    drawQuad();
    CHECK_GL_ERROR_DEBUG();
}

void CCSprite::drawQuad()
{
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

    const int stride = sizeof(ccV3F_C4B_T2F);
    // The strip reads four consecutive vertices from tl, so tl must come first in the quad and the
    // other corners must follow in strip order.
    const char* base = reinterpret_cast<const char*>(&m_sQuad.tl);
    // The arrays come from client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_uNumberOfDraws;
}

CCSpriteBatchNode* CCSprite::getBatchNode()
{
    return m_pobBatchNode.get();
}

// Does nothing for a sprite drawn alone. The m_bRecursiveDirty test makes several changes between
// two updates cost a single walk over the children.
void CCSprite::markDirtyForBatch()
{
    if (m_pobBatchNode && !m_bRecursiveDirty) {
        m_bRecursiveDirty = true;
        setDirty(true);
        if (m_bHasChildren) {
            setDirtyRecursively(true);
        }
    }
}

// Child quads are stored in batch space, so a change to this sprite's matrix makes those of its
// sprite descendants stale as well. Children that are not sprites are passed over.
void CCSprite::setDirtyRecursively(bool bValue)
{
    m_bRecursiveDirty = bValue;
    setDirty(bValue);
    if (m_bHasChildren && m_pChildren) {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(m_pChildren, child)
        {
            if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) {
                sprite->setDirtyRecursively(true);
            }
        }
    }
}

// As in the transform setters below, CCNode stores the value at once, while a batched quad is only
// marked and gets rebuilt in updateTransform.
void CCSprite::setPosition(const CCPoint& pos)
{
    CCNode::setPosition(pos);
    markDirtyForBatch();
}

void CCSprite::setRotation(float fRotation)
{
    CCNode::setRotation(fRotation);
    markDirtyForBatch();
}

void CCSprite::setRotationX(float fRotationX)
{
    CCNode::setRotationX(fRotationX);
    markDirtyForBatch();
}

void CCSprite::setRotationY(float fRotationY)
{
    CCNode::setRotationY(fRotationY);
    markDirtyForBatch();
}

void CCSprite::setSkewX(float sx)
{
    CCNode::setSkewX(sx);
    markDirtyForBatch();
}

void CCSprite::setSkewY(float sy)
{
    CCNode::setSkewY(sy);
    markDirtyForBatch();
}

void CCSprite::setScaleX(float fScaleX)
{
    CCNode::setScaleX(fScaleX);
    markDirtyForBatch();
}

void CCSprite::setScaleY(float fScaleY)
{
    CCNode::setScaleY(fScaleY);
    markDirtyForBatch();
}

void CCSprite::setScale(float fScale)
{
    CCNode::setScale(fScale);
    markDirtyForBatch();
}

// In a batch the depth is written into the corners themselves, so the quad has to be rebuilt.
void CCSprite::setVertexZ(float fVertexZ)
{
    CCNode::setVertexZ(fVertexZ);
    markDirtyForBatch();
}

void CCSprite::setAnchorPoint(const CCPoint& anchor)
{
    CCNode::setAnchorPoint(anchor);
    markDirtyForBatch();
}

// Visibility affects the quad's corners in a batch, and child sprites take over the hidden state,
// so they must be marked too.
void CCSprite::setVisible(bool bVisible)
{
    CCNode::setVisible(bVisible);
    markDirtyForBatch();
}

// Unlike the setters above, this one does not mark the quad dirty, so it belongs before the sprite
// joins a batch.
void CCSprite::ignoreAnchorPointForPosition(bool value)
{
    CCAssert(!m_pobBatchNode, "ignoreAnchorPointForPosition is invalid in CCSprite");
    CCNode::ignoreAnchorPointForPosition(value);
}

NS_CC_END
