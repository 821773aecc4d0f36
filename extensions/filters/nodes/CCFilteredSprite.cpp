/*
 * Draws sprites through CCFilter programs in two ways. A one-filter sprite adopts the filter's
 * program and uploads its uniforms at each draw. A multi-filter sprite runs its chain once, when
 * the filters are set: each pass is a one-filter sprite drawn offscreen and read back into a
 * texture for the next pass, and the last texture becomes the sprite's own. setFilters is the
 * common entry, and updateFilters the step that differs. A changed uniform value therefore shows
 * at the next draw of the first kind, but on the second only after the filters are set again.
 */
#include "extensions/filters/nodes/CCFilteredSprite.h"

#include <cstdio>

#include "CCDirector.h"
#include "cocoa/ccCreateIfInit.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

NS_CC_EXT_BEGIN

namespace {

// Overwrites the target, alpha included, so a bake keeps the drawn values instead of weighting
// them by their alpha.
const ccBlendFunc kCopy = {GL_ONE, GL_ZERO};

// A render texture of the size, each side cut to a whole number; null below one pixel.
CCRenderTexture* newTarget(const CCSize& size)
{
    // Written as a negated test so that a NaN side is refused too. 0.9 fails, while 1.5 passes and
    // becomes 1.
    if (!(size.width >= 1) || !(size.height >= 1))
    {
        CCLog("lantern: CCFilteredSprite: cannot bake an image of %g x %g", size.width, size.height);
        return nullptr;
    }
    CCRenderTexture* target = CCRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target)
        CCLog("lantern: CCFilteredSprite: no render texture of %g x %g", size.width, size.height);
    return target;
}

// What the nodes draw over transparent black, read back upright into a new texture.
CCTexture2D* bakeInto(CCRenderTexture* target, CCNode* first, CCNode* second)
{
    // The clear lets one target serve several bakes in turn.
    target->beginWithClear(0, 0, 0, 0);
    first->visit();
    if (second)
        second->visit();
    target->end();
    CCImage* image = target->newCCImage(true);
    if (!image)
        return nullptr;
    // The caller has to release what newCCImage returns; the scoped reference covers the case
    // where no texture can be made as well.
    CCScopedRef<CCImage> owned(image);
    return ccCreateIfInit<CCTexture2D>([&](CCTexture2D* p) { return p->initWithImage(image); });
}

}  // namespace

// ---- CCFilteredSprite

CCFilteredSprite::CCFilteredSprite()
{
}

CCFilteredSprite::~CCFilteredSprite() {}

CCFilter* CCFilteredSprite::getFilter(unsigned int index)
{
    // Covers both a sprite without filters and an index past the end.
    if (!_pFilters || index >= _pFilters->count())
        return nullptr;
    return static_cast<CCFilter*>(_pFilters->objectAtIndex(index));
}

void CCFilteredSprite::setFilters(CCArray* filters)
{
    if (filters)
    {
        // The whole array is checked before it is stored, so one wrong element leaves the earlier
        // filters in place. The static casts elsewhere rely on this check.
        for (unsigned int i = 0; i < filters->count(); ++i)
        {
            if (!dynamic_cast<CCFilter*>(filters->objectAtIndex(i)))
            {
                CCAssert(false, "Invalid CCFilter!");
                return;
            }
        }
    }
    if (!_pFilters.set(this, filters, "CCFilteredSprite::setFilters"))
        return;
    // With a null or empty array this returns early and leaves the current program and texture
    // alone; clearFilter is the call that resets the sprite.
    updateFilters();
}

void CCFilteredSprite::draw()
{
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    // The filter's uniforms go to the program in use, before the quad is drawn.
    drawFilter();
    drawQuad();
    CHECK_GL_ERROR_DEBUG();
}

// The order of the nodes matters when the second one blends with what the first left in the
// target, as the mask filter's image does.
CCTexture2D* CCFilteredSprite::bakeTexture(const CCSize& size, CCNode* first, CCNode* second)
{
    CCRenderTexture* target = newTarget(size);
    return target ? bakeInto(target, first, second) : nullptr;
}

CCSpriteFrame* CCFilteredSprite::frameNamed(const char* frameName)
{
    CCSpriteFrame* frame =
        frameName ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName) : nullptr;
    if (!frame)
    {
        char message[256];
        // A long name is cut to fit the buffer. Where the assertion does not stop the program, the
        // null frame goes back to the callers, which test for it.
        std::snprintf(message, sizeof(message), "Invalid spriteFrameName: %s", frameName ? frameName : "");
        CCAssert(false, message);
    }
    return frame;
}

// ---- CCFilteredSpriteWithOne

CCFilteredSpriteWithOne* CCFilteredSpriteWithOne::create()
{
    return ccCreateIfInit<CCFilteredSpriteWithOne>([](CCFilteredSpriteWithOne* s) { return s->init(); });
}

CCFilteredSpriteWithOne* CCFilteredSpriteWithOne::create(const char* fileName)
{
    return ccCreateIfInit<CCFilteredSpriteWithOne>(
        [=](CCFilteredSpriteWithOne* s) { return s->initWithFile(fileName); });
}

CCFilteredSpriteWithOne* CCFilteredSpriteWithOne::create(const char* fileName, const CCRect& rect)
{
    return ccCreateIfInit<CCFilteredSpriteWithOne>(
        [&](CCFilteredSpriteWithOne* s) { return s->initWithFile(fileName, rect); });
}

CCFilteredSpriteWithOne* CCFilteredSpriteWithOne::createWithTexture(CCTexture2D* texture)
{
    return ccCreateIfInit<CCFilteredSpriteWithOne>(
        [=](CCFilteredSpriteWithOne* s) { return s->initWithTexture(texture); });
}

CCFilteredSpriteWithOne* CCFilteredSpriteWithOne::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    return ccCreateIfInit<CCFilteredSpriteWithOne>(
        [&](CCFilteredSpriteWithOne* s) { return s->initWithTexture(texture, rect); });
}

CCFilteredSpriteWithOne* CCFilteredSpriteWithOne::createWithSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame)
        return nullptr;
    CCTexture2D* upright = nullptr;
    // A rotated frame lies sideways in its texture. Baking it upright first makes the texture's
    // axes match the sprite's, so a filter that samples neighbours by width and height works along
    // the right sides.
    if (frame->isRotated())
    {
        CCSprite* plain = CCSprite::createWithSpriteFrame(frame);
        if (!plain)
            return nullptr;
        plain->setAnchorPoint(CCPoint(0, 0));
        plain->setPosition(CCPoint(0, 0));
        plain->setBlendFunc(kCopy);
        upright = bakeTexture(plain->getContentSize(), plain);
        if (!upright)
            return nullptr;
    }
    return ccCreateIfInit<CCFilteredSpriteWithOne>([&](CCFilteredSpriteWithOne* sprite) {
        if (upright)
            sprite->initWithTexture(upright);
        else
            sprite->initWithSpriteFrame(frame);
        return true;
    });
}

CCFilteredSpriteWithOne* CCFilteredSpriteWithOne::createWithSpriteFrameName(const char* frameName)
{
    CCSpriteFrame* frame = frameNamed(frameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

CCFilter* CCFilteredSpriteWithOne::getFilter(unsigned int index)
{
    CC_UNUSED_PARAM(index);
    // This kind of sprite holds one filter, so any index gives the first.
    return CCFilteredSprite::getFilter(0);
}

void CCFilteredSpriteWithOne::setFilter(CCFilter* filter)
{
    CCAssert(filter != nullptr, "Invalid CCFilter!");
    // The base version is named because this class's own setFilters refuses each call. The nullptr
    // ends the argument list of CCArray::create.
    CCFilteredSprite::setFilters(CCArray::create(filter, nullptr));
}

void CCFilteredSpriteWithOne::setFilters(CCArray* filters)
{
    CC_UNUSED_PARAM(filters);
    CCAssert(false, "setFilters on CCFilteredSpriteWithOne is forbidden!");
}

void CCFilteredSpriteWithOne::clearFilter()
{
    // Only the program goes back to the standard one; a texture that a filter baked for the sprite
    // stays.
    _pFilters.reset();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
}

void CCFilteredSpriteWithOne::drawFilter()
{
    if (_pFilters && _pFilters->count() == 1)
        static_cast<CCFilter*>(_pFilters->objectAtIndex(0))->draw();
}

bool CCFilteredSpriteWithOne::updateFilters()
{
    // A null array is no filters.
    if (!_pFilters || _pFilters->count() == 0)
        return false;
    CCFilter* filter = static_cast<CCFilter*>(_pFilters->objectAtIndex(0));
    // Has to run before getProgram is asked: the sharpen filter obtains its program in initSprite,
    // and the mask filter replaces the sprite's texture there.
    filter->initSprite(this);
    // A filter without a program (none of its own, or one that failed) keeps the sprite's.
    if (filter->getProgram())
        setShaderProgram(filter->getProgram());
    CHECK_GL_ERROR_DEBUG();
    return true;
}

// ---- CCFilteredSpriteWithMulti

CCFilteredSpriteWithMulti::CCFilteredSpriteWithMulti() : _tsRect()
{
}

CCFilteredSpriteWithMulti::~CCFilteredSpriteWithMulti() {}

CCFilteredSpriteWithMulti* CCFilteredSpriteWithMulti::create()
{
    return ccCreateIfInit<CCFilteredSpriteWithMulti>([](CCFilteredSpriteWithMulti* s) { return s->init(); });
}

CCFilteredSpriteWithMulti* CCFilteredSpriteWithMulti::createWithTexture(CCTexture2D* texture, const CCRect& rect)
{
    CCFilteredSpriteWithMulti* sprite = create();
    if (sprite)
    {
        // Only the source is recorded here; the sprite shows it once setFilters has baked the
        // chain or clearFilter has loaded it.
        sprite->setTSTexture(texture);
        sprite->setTSRect(rect);
    }
    return sprite;
}

CCFilteredSpriteWithMulti* CCFilteredSpriteWithMulti::createWithTexture(CCTexture2D* texture)
{
    if (!texture)
        return nullptr;
    const CCSize& size = texture->getContentSize();
    return createWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

CCFilteredSpriteWithMulti* CCFilteredSpriteWithMulti::create(const char* fileName)
{
    // An image that cannot be loaded arrives as a null texture, which the one-argument
    // createWithTexture turns into a null sprite.
    return createWithTexture(CCTextureCache::sharedTextureCache()->addImage(fileName));
}

CCFilteredSpriteWithMulti* CCFilteredSpriteWithMulti::create(const char* fileName, const CCRect& rect)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
    // The overload with a rectangle does not test the texture, so the test is made here.
    return texture ? createWithTexture(texture, rect) : nullptr;
}

CCFilteredSpriteWithMulti* CCFilteredSpriteWithMulti::createWithSpriteFrame(CCSpriteFrame* frame)
{
    CCFilteredSpriteWithMulti* sprite = create();
    if (sprite)
        sprite->setTSFrame(frame);
    return sprite;
}

CCFilteredSpriteWithMulti* CCFilteredSpriteWithMulti::createWithSpriteFrameName(const char* frameName)
{
    CCSpriteFrame* frame = frameNamed(frameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

void CCFilteredSpriteWithMulti::setTSTexture(CCTexture2D* texture)
{
    _pTSTexture.set(this, texture, "CCFilteredSpriteWithMulti::setTSTexture");
}

void CCFilteredSpriteWithMulti::setTSFrame(CCSpriteFrame* frame)
{
    _pTSFrame.set(this, frame, "CCFilteredSpriteWithMulti::setTSFrame");
}

void CCFilteredSpriteWithMulti::setFilter(CCFilter* filter)
{
    CC_UNUSED_PARAM(filter);
    CCAssert(false, "setFilter on CCFilteredSpriteWithMulti is forbidden!");
}

void CCFilteredSpriteWithMulti::clearFilter()
{
    // The source is loaded again with the same preference as in updateFilters, texture before
    // frame. With neither, the sprite keeps its current image.
    _pFilters.reset();
    if (_pTSTexture)
        initWithTexture(_pTSTexture, _tsRect);
    else if (_pTSFrame)
        initWithSpriteFrame(_pTSFrame);
}

// Bakes the chain and adopts the result only after the last pass, so each early return leaves the
// sprite's image as it was.
bool CCFilteredSpriteWithMulti::updateFilters()
{
    // A null array is no filters.
    if (!_pFilters || _pFilters->count() == 0)
        return false;
    CCSize size;
    CCTexture2D* source = nullptr;
    if (_pTSTexture)
    {
        size = _pTSTexture->getContentSize();
        source = _pTSTexture;
    }
    else if (_pTSFrame)
    {
        size = _pTSFrame->getRect().size;
        source = _pTSFrame->getTexture();
    }
    else
        return false;
    // One target of the source's size serves all passes, so the size stays the same along the
    // chain.
    CCRenderTexture* target = newTarget(size);
    if (!target)
        return false;

    // Each pass starts from transparent black and copies the filter's output as it is, so
    // the result is the chain of filters, with no trace of the earlier passes.
    CCTexture2D* texture = nullptr;
    for (unsigned int i = 0; i < _pFilters->count(); ++i)
    {
        // Only the first pass reads the source; later ones read the previous result. With grey
        // then gamma, pass 0 draws the source in grey and pass 1 applies gamma to that grey
        // texture. A frame goes through createWithSpriteFrame, which also straightens a rotated
        // one.
        CCFilteredSpriteWithOne* pass = nullptr;
        if (texture)
            pass = CCFilteredSpriteWithOne::createWithTexture(texture);
        else if (_pTSTexture)
            pass = CCFilteredSpriteWithOne::createWithTexture(_pTSTexture);
        else
            pass = CCFilteredSpriteWithOne::createWithSpriteFrame(_pTSFrame);
        if (!pass)
            return false;
        // Runs the filter's initSprite on the pass, so size-dependent factors come from the pass
        // and not from this sprite.
        pass->setFilter(static_cast<CCFilter*>(_pFilters->objectAtIndex(i)));
        pass->setAnchorPoint(CCPoint(0, 0));
        // Comes after setFilter because a filter may replace the texture, and CCSprite::setTexture
        // chooses the blend function anew.
        pass->setBlendFunc(kCopy);
        // The result is a separate texture, so the next pass can clear the target while reading
        // from it.
        texture = bakeInto(target, pass, nullptr);
        if (!texture)
        {
            CCLog("lantern: CCFilteredSpriteWithMulti: pass %u could not be read back", i);
            return false;
        }
    }
    // Initialising resets the blend function, so the premultiplied settings have to follow it.
    initWithTexture(texture);
    // The read-back keeps the colours in the form of the source, though the texture made of it
    // says straight alpha: a premultiplied source is drawn as premultiplied.
    if (source && source->hasPremultipliedAlpha())
    {
        // Half-transparent red is stored premultiplied as 0.5 with alpha 0.5; blending it as
        // straight alpha would multiply again and give 0.25.
        setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
        // With premultiplied colours the sprite's opacity has to scale the colour along with the
        // alpha, or a faded sprite would look too bright.
        setOpacityModifyRGB(true);
    }
    CHECK_GL_ERROR_DEBUG();
    return true;
}

NS_CC_EXT_END
