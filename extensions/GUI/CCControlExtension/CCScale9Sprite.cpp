/*
 * Builds a stretchable image by cutting one texture rectangle into nine sprites that share a batch
 * node. The file, frame and frame-name initialisers end in initWithBatchNode, which hands over to
 * updateWithBatchNode to cut the parts. That method also serves later changes of insets or frame,
 * so a change of grid rebuilds the parts rather than adjusting them. Resizing is cheaper:
 * setContentSize stores the size and updatePositions moves and scales the existing parts. The
 * stored rectangle and rotation flag let a rebuild start from the same image.
 */
#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"

namespace lantern {
namespace extension {

namespace {

// Tags and z orders of the parts in the batch node.
enum { kCentre = 0, kTop, kLeft, kRight, kBottom, kTopRight, kTopLeft, kBottomRight, kBottomLeft };

// A centre of zero size scales that axis by 0 instead of dividing by it.
float scaleOf(float sizable, float centre)
{
    // A 40 wide centre that must fill 160 gives 4; an image with no middle column gives 0, and the
    // corners then meet without a gap from the centre.
    return centre == 0.0f ? 0.0f : sizable / centre;
}

}  // namespace

// m_spritesGenerated starts false so that the first build does not write back a colour and
// opacity; only rebuilds do.
CCScale9Sprite::CCScale9Sprite()
    : m_insetLeft(0)
    , m_insetTop(0)
    , m_insetRight(0)
    , m_insetBottom(0)
    , m_spritesGenerated(false)
    , m_spriteFrameRotated(false)
{
}

CCScale9Sprite::~CCScale9Sprite() {}

// Drops the nine part references only; taking the parts out of the batch node is a separate step
// in updateWithBatchNode.
void CCScale9Sprite::releaseParts()
{
    CCOwned<CCSprite>* parts[] = {&m_topLeft, &m_top,        &m_topRight, &m_left,       &m_centre,
                                  &m_right,   &m_bottomLeft, &m_bottom,   &m_bottomRight};
    for (CCOwned<CCSprite>* part : parts)
        part->reset();
}

bool CCScale9Sprite::init()
{
    // A null batch node is accepted and leaves a sprite without an image, which setSpriteFrame can
    // fill later.
    return initWithBatchNode(nullptr, CCRectZero, CCRectZero);
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets)
{
    return initWithBatchNode(batchnode, rect, false, capInsets);
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets)
{
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    if (batchnode)
    {
        updateWithBatchNode(batchnode, rect, rotated, capInsets);
        setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets)
{
    CCAssertOrReturn(file != nullptr, "Invalid file for sprite", false);
    // The capacity of 9 matches the nine parts that updateWithBatchNode adds.
    CCSpriteBatchNode* batchnode = CCSpriteBatchNode::create(file, 9);
    if (!batchnode)
        return false;
    return initWithBatchNode(batchnode, rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect)
{
    return initWithFile(file, rect, CCRectZero);
}

// The insets come first here because (file, rect) already means an image rectangle; the swapped
// order is what tells the two overloads apart.
bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file)
{
    return initWithFile(file, CCRectZero, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file)
{
    return initWithFile(file, CCRectZero, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets)
{
    CCAssertOrReturn(spriteFrame != nullptr, "Invalid spriteFrame for sprite", false);
    CCTexture2D* texture = spriteFrame->getTexture();
    CCAssertOrReturn(texture != nullptr, "CCTexture must be not nil", false);
    CCSpriteBatchNode* batchnode = CCSpriteBatchNode::createWithTexture(texture, 9);
    CCAssertOrReturn(batchnode != nullptr, "CCSpriteBatchNode must be not nil", false);
    // The rotation flag has to travel with the rectangle, since a frame packed turned in its
    // texture needs its parts cut from other places.
    return initWithBatchNode(batchnode, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame)
{
    CCAssertOrReturn(spriteFrame != nullptr, "Invalid spriteFrame for sprite", false);
    return initWithSpriteFrame(spriteFrame, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets)
{
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCAssertOrReturn(cache != nullptr, "sharedSpriteFrameCache must be non-NULL", false);
    // A null name is not looked up; it ends in the same failure as a name the cache does not know.
    CCSpriteFrame* frame = spriteFrameName ? cache->spriteFrameByName(spriteFrameName) : nullptr;
    CCAssertOrReturn(frame != nullptr, "CCSpriteFrame must be non-NULL", false);
    return initWithSpriteFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName)
{
    return initWithSpriteFrameName(spriteFrameName, CCRectZero);
}

CCScale9Sprite* CCScale9Sprite::create()
{
    return ccCreateIfInit<CCScale9Sprite>([](CCScale9Sprite* p) { return p->init(); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect, CCRect capInsets)
{
    return ccCreateIfInit<CCScale9Sprite>([&](CCScale9Sprite* p) { return p->initWithFile(file, rect, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect)
{
    return ccCreateIfInit<CCScale9Sprite>([&](CCScale9Sprite* p) { return p->initWithFile(file, rect); });
}

CCScale9Sprite* CCScale9Sprite::create(CCRect capInsets, const char* file)
{
    return ccCreateIfInit<CCScale9Sprite>([&](CCScale9Sprite* p) { return p->initWithFile(capInsets, file); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file)
{
    return ccCreateIfInit<CCScale9Sprite>([&](CCScale9Sprite* p) { return p->initWithFile(file); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets)
{
    return ccCreateIfInit<CCScale9Sprite>(
        [&](CCScale9Sprite* p) { return p->initWithSpriteFrame(spriteFrame, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame)
{
    return ccCreateIfInit<CCScale9Sprite>([&](CCScale9Sprite* p) { return p->initWithSpriteFrame(spriteFrame); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets)
{
    return ccCreateIfInit<CCScale9Sprite>(
        [&](CCScale9Sprite* p) { return p->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName)
{
    CCAssertOrReturn(spriteFrameName != nullptr, "spriteFrameName must be non-NULL", nullptr);
    CCScale9Sprite* sprite = ccCreateIfInit<CCScale9Sprite>(
        [&](CCScale9Sprite* p) { return p->initWithSpriteFrameName(spriteFrameName); });
    if (!sprite)
        CCLOG("Could not allocate CCScale9Sprite()");
    return sprite;
}

bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets)
{
    // Read before anything is torn down, so that a rebuild can give the look of the old parts to
    // the new ones.
    const uint8_t opacity = getOpacity();
    const ccColor3B color = getColor();

    // Comes before the teardown, so a refusal leaves the present parts, rectangle and insets as
    // they were.
    if (!m_scale9Image.set(this, batchnode, "CCScale9Sprite::updateWithBatchNode"))
        return false;
    m_spriteFrameRotated = rotated;
    removeAllChildrenWithCleanup(true);
    releaseParts();
    // setCapInsets passes in the batch node already held, which still contains the old nine parts;
    // without this they would be drawn along with the new ones.
    m_scale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    // A zero rectangle stands for the whole texture, which is how the overloads without a
    // rectangle work.
    if (rect.equals(CCRectZero))
    {
        const CCSize textureSize = m_scale9Image->getTexture()->getContentSize();
        rect = CCRect(0, 0, textureSize.width, textureSize.height);
    }
    m_spriteRect = rect;
    m_originalSize = rect.size;
    // Each rebuild starts the preferred size over from the size of the image.
    m_preferredSize = m_originalSize;
    m_capInsetsInternal = capInsets;

    const float w = rect.size.width;
    const float h = rect.size.height;
    // For a 90 by 60 image this gives (30, 20, 30, 20), so each cell is 30 by 20. m_capInsets
    // keeps the zero rectangle as given; only the internal copy holds the thirds.
    if (m_capInsetsInternal.equals(CCRectZero))
        m_capInsetsInternal = CCRect(w / 3, h / 3, w / 3, h / 3);

    // The insets rectangle describes the centre cell, and the right and bottom borders are what
    // remains. With w = 100, left = 20 and a centre 50 wide, right is 100 - 70 = 30.
    const float left = m_capInsetsInternal.origin.x;
    const float centreWidth = m_capInsetsInternal.size.width;
    const float right = w - (left + centreWidth);
    const float top = m_capInsetsInternal.origin.y;
    const float centreHeight = m_capInsetsInternal.size.height;
    const float bottom = h - (top + centreHeight);

    CCTexture2D* texture = m_scale9Image->getTexture();
    // Takes a cell in upright image coordinates, measured from the top left corner with y
    // downwards, and turns it into a texture rectangle. The callers below therefore need not know
    // about rotation.
    auto makePart = [&](float x, float y, float width, float height, int z, int tag) {
        CCRect piece;
        bool pieceRotated = false;
        if (!m_spriteFrameRotated)
        {
            piece = CCRect(rect.origin.x + x, rect.origin.y + y, width, height);
        }
        else
        {
            // A quarter turn then a shift by (ox + h, oy): (x, y) goes to (ox + h - y, oy + x).
            piece = CCRect(rect.origin.x + h - y - height, rect.origin.y + x, width, height);
            // Width and height stay upright, and the flag tells the sprite that they lie swapped
            // in the texture. The height is subtracted above because the turned cell extends that
            // far along x: with ox = 100, oy = 200, h = 60, a cell at (10, 20) that is 15 high
            // starts at (125, 210).
            pieceRotated = true;
        }
        CCSprite* part = ccNewIfInit<CCSprite>([&](CCSprite* p) {
            p->initWithTexture(texture, piece, pieceRotated);
            return true;
        });
        m_scale9Image->addChild(part, z, tag);
        return part;
    };
    // A new part closes no ring: each is taken over as made.
    auto place = [&](CCOwned<CCSprite>& member, CCSprite* part) {
        member.adopt(this, part, "CCScale9Sprite::updateWithBatchNode");
    };
    // The z order puts the centre lowest, the edges above it and the corners on top. Together the
    // cells cover the rectangle once, without overlap in the texture.
    place(m_centre, makePart(left, top, centreWidth, centreHeight, 0, kCentre));
    place(m_top, makePart(left, 0, centreWidth, top, 1, kTop));
    place(m_bottom, makePart(left, top + centreHeight, centreWidth, bottom, 1, kBottom));
    place(m_left, makePart(0, top, left, centreHeight, 1, kLeft));
    place(m_right, makePart(left + centreWidth, top, right, centreHeight, 1, kRight));
    place(m_topLeft, makePart(0, 0, left, top, 2, kTopLeft));
    place(m_topRight, makePart(left + centreWidth, 0, right, top, 2, kTopRight));
    place(m_bottomLeft, makePart(0, top + centreHeight, left, bottom, 2, kBottomLeft));
    place(m_bottomRight, makePart(left + centreWidth, top + centreHeight, right, bottom, 2, kBottomRight));

    // Must follow the placing of the parts, because this call is what lays them out and
    // updatePositions does nothing while a corner or the centre is missing.
    setContentSize(rect.size);
    // removeAllChildrenWithCleanup took the batch node off this node earlier, so it is attached
    // again even when it is the same one.
    addChild(m_scale9Image);

    // Both levels need the cascade: this node passes colour and opacity to the batch node, which
    // passes them on to the parts.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_scale9Image->setCascadeColorEnabled(true);
    m_scale9Image->setCascadeOpacityEnabled(true);

    // Goes through the setters after the cascade is on, so that the saved values reach the new
    // parts as well as this node.
    if (m_spritesGenerated)
    {
        setOpacity(opacity);
        setColor(color);
    }
    m_spritesGenerated = true;
    return true;
}

void CCScale9Sprite::updatePositions()
{
    // setContentSize can be called on a sprite without an image, where there is nothing to lay
    // out.
    if (!(m_topLeft && m_topRight && m_bottomRight && m_bottomLeft && m_centre))
        return;
    const CCSize size = getContentSize();
    const CCSize topLeft = m_topLeft->getContentSize();
    const CCSize topRight = m_topRight->getContentSize();
    const CCSize bottomRight = m_bottomRight->getContentSize();
    const CCSize bottomLeft = m_bottomLeft->getContentSize();
    const CCSize centre = m_centre->getContentSize();

    // The corners keep their size and the centre takes the rest. A 200 wide sprite with corners of
    // 20 and 20 and a centre of 40 leaves 160, a horizontal scale of 4.
    const float sizableWidth = size.width - topLeft.width - topRight.width;
    const float sizableHeight = size.height - topLeft.height - bottomRight.height;
    const float horizontalScale = scaleOf(sizableWidth, centre.width);
    const float verticalScale = scaleOf(sizableHeight, centre.height);
    m_centre->setScaleX(horizontalScale);
    m_centre->setScaleY(verticalScale);

    // Equals the sizable width again, or 0 when the centre has no width; the right column is
    // placed by it.
    const float rescaledWidth = centre.width * horizontalScale;
    const float rescaledHeight = centre.height * verticalScale;
    const float leftWidth = bottomLeft.width;
    const float bottomHeight = bottomLeft.height;

    CCSprite* parts[] = {m_topLeft, m_top, m_topRight, m_left, m_centre, m_right, m_bottomLeft, m_bottom, m_bottomRight};
    // With the anchor at the lower left, the positions below are plain corner offsets and scaling
    // grows a part only to the right and upwards.
    for (CCSprite* part : parts)
        part->setAnchorPoint(CCPoint(0, 0));

    // Node coordinates run upwards, so the bottom row sits at 0 and the top row at bottomHeight +
    // rescaledHeight. Edges scale only along their free axis: left and right in y, top and bottom
    // in x.
    m_bottomLeft->setPosition(CCPoint(0, 0));
    m_bottomRight->setPosition(CCPoint(leftWidth + rescaledWidth, 0));
    m_topLeft->setPosition(CCPoint(0, bottomHeight + rescaledHeight));
    m_topRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    m_left->setPosition(CCPoint(0, bottomHeight));
    m_left->setScaleY(verticalScale);
    m_right->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight));
    m_right->setScaleY(verticalScale);
    m_bottom->setPosition(CCPoint(leftWidth, 0));
    m_bottom->setScaleX(horizontalScale);
    m_top->setPosition(CCPoint(leftWidth, bottomHeight + rescaledHeight));
    m_top->setScaleX(horizontalScale);
    m_centre->setPosition(CCPoint(leftWidth, bottomHeight));
}

void CCScale9Sprite::setContentSize(const CCSize& size)
{
    // The base class has to store the size first, since updatePositions reads it back through
    // getContentSize.
    CCNode::setContentSize(size);
    updatePositions();
}

void CCScale9Sprite::setPreferredSize(CCSize size)
{
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setCapInsets(CCRect capInsets)
{
    if (!m_scale9Image)
        return;
    // The rebuild sets the content size to that of the image rectangle, so the current size is
    // saved here and applied again afterwards.
    const CCSize contentSize = getContentSize();
    updateWithBatchNode(m_scale9Image, m_spriteRect, m_spriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

// Turns the four border widths into a centre rectangle and rebuilds. For an unrotated 100 by 60
// image with left 10, top 5, right 20 and bottom 15, the result is (10, 5, 70, 40). Four zeros
// fall back to thirds.
void CCScale9Sprite::updateCapInset()
{
    CCRect insets;
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0)
    {
        insets = CCRectZero;
    }
    else if (m_spriteFrameRotated)
    {
        insets = CCRect(m_insetBottom, m_insetLeft, m_spriteRect.size.width - m_insetRight - m_insetLeft,
                        m_spriteRect.size.height - m_insetTop - m_insetBottom);
    }
    else
    {
        insets = CCRect(m_insetLeft, m_insetTop, m_spriteRect.size.width - m_insetLeft - m_insetRight,
                        m_spriteRect.size.height - m_insetTop - m_insetBottom);
    }
    setCapInsets(insets);
}

// Each of the four inset setters rebuilds at once with the current values of the others. Setting
// only left to 10 on an unrotated 100 wide image gives a centre 90 wide and no right border until
// that inset is set too.
void CCScale9Sprite::setInsetLeft(float value)
{
    m_insetLeft = value;
    updateCapInset();
}

void CCScale9Sprite::setInsetTop(float value)
{
    m_insetTop = value;
    updateCapInset();
}

void CCScale9Sprite::setInsetRight(float value)
{
    m_insetRight = value;
    updateCapInset();
}

void CCScale9Sprite::setInsetBottom(float value)
{
    m_insetBottom = value;
    updateCapInset();
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* spriteFrame)
{
    if (!spriteFrame)
        return;
    CCSpriteBatchNode* batchnode = CCSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), 9);
    updateWithBatchNode(batchnode, spriteFrame->getRect(), spriteFrame->isRotated(), CCRectZero);
    // Cleared directly rather than through the setters, which would each rebuild the parts again.
    m_insetLeft = 0;
    m_insetTop = 0;
    m_insetRight = 0;
    m_insetBottom = 0;
}

CCScale9Sprite* CCScale9Sprite::resizableSpriteWithCapInsets(CCRect capInsets)
{
    // The new sprite draws from a batch node of its own over the same texture, so that the
    // receiver keeps its pieces.
    CCSpriteBatchNode* batchnode =
        m_scale9Image ? CCSpriteBatchNode::createWithTexture(m_scale9Image->getTexture(), 9) : nullptr;
    // A receiver without an image yields a new sprite without one, because a null batch node is
    // accepted.
    return ccCreateIfInit<CCScale9Sprite>([&](CCScale9Sprite* p) {
        return p->initWithBatchNode(batchnode, m_spriteRect, m_spriteFrameRotated, capInsets);
    });
}

void CCScale9Sprite::setBlendFunc(ccBlendFunc blendFunc)
{
    // The batch node draws all nine parts, so its blend function covers them together.
    if (m_scale9Image)
        m_scale9Image->setBlendFunc(blendFunc);
}

ccBlendFunc CCScale9Sprite::getBlendFunc()
{
    if (m_scale9Image)
        return m_scale9Image->getBlendFunc();
    // Without an image this reports the usual blending for premultiplied alpha.
    return ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
}

}  // namespace extension
}  // namespace lantern
