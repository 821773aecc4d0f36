/*
 * Shows a bar, a progress bar and a ball, and keeps the last two in step with a percent from 0 to
 * 100. Loading a bar picture, changing the size and touching the slider lead to setPercent, which
 * derives the ball's position and the progress width from _barLength. The bar is fitted before the
 * progress bar, because its fit sets the _barLength and, with the size ignored, the _size that the
 * other fit reads. Touches run the opposite way, from a point to a percent, and only they notify
 * the listener; setPercent by itself does not.
 */
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"

#include <array>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageRenderer.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace ui {

namespace ir = imagerenderer;

Slider::Slider()
    : _barRenderer(nullptr)
    , _progressBarRenderer(nullptr)
    , _progressBarTextureSize(CCSizeZero)
    , _slidBallRenderer(nullptr)
    , _barLength(0)
    , _percent(0)
    , _scale9Enabled(false)
    , _prevIgnoreSize(true)
    , _capInsetsBarRenderer(CCRectZero)
    , _capInsetsProgressBarRenderer(CCRectZero)
    , _sliderEventListener(nullptr)
    , _sliderEventSelector(nullptr)
    , _barTexType(UI_TEX_TYPE_LOCAL)
    , _progressBarTexType(UI_TEX_TYPE_LOCAL)
    , _slidBallNormalTexType(UI_TEX_TYPE_LOCAL)
    , _slidBallPressedTexType(UI_TEX_TYPE_LOCAL)
    , _slidBallDisabledTexType(UI_TEX_TYPE_LOCAL)
{
}

Slider::~Slider()
{
    _sliderEventListener = nullptr;
    _sliderEventSelector = nullptr;
}

Slider* Slider::create()
{
    return ccCreateIfInit<Slider>([](Slider* w) { return w->init(); });
}

CCObject* Slider::createInstance() { return create(); }

bool Slider::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void Slider::initRenderer()
{
    // Both bars start as the plain kind, in agreement with _scale9Enabled being false.
    _barRenderer = ir::create(false);
    _progressBarRenderer = ir::create(false);
    // Anchored at the left end, so a change of width moves only the right end.
    _progressBarRenderer->setAnchorPoint(CCPoint(0, 0.5f));
    // setScale9Enabled passes the same -3 and -2 when it replaces the bars, so these numbers must
    // stay equal in both places.
    ir::attach(this, _barRenderer, -3);
    ir::attach(this, _progressBarRenderer, -2);
    // Held: the ball node is a plain child a script can empty. New sprites close no ring.
    _slidBallNormalRenderer.set(this, CCSprite::create(), "Slider::initRenderer");
    _slidBallPressedRenderer.set(this, CCSprite::create(), "Slider::initRenderer");
    // Only the normal ball starts visible; showBall switches between the three later.
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer.set(this, CCSprite::create(), "Slider::initRenderer");
    _slidBallDisabledRenderer->setVisible(false);
    _slidBallRenderer = CCNode::create();
    _slidBallRenderer->addChild(_slidBallNormalRenderer);
    _slidBallRenderer->addChild(_slidBallPressedRenderer);
    _slidBallRenderer->addChild(_slidBallDisabledRenderer);
    ir::attach(this, _slidBallRenderer, -1);
}

// ---- images

void Slider::loadBarTexture(const char* fileName, TextureResType texType)
{
    if (!ir::load(_barRenderer, fileName, texType, _barTextureFile, _barTexType))
        return;
    updateRGBAToRenderer(_barRenderer);
    barRendererScaleChangedWithSize();
    // With the size ignored a new bar picture changes _size and _barLength, so the progress bar
    // must be fitted again too.
    progressBarRendererScaleChangedWithSize();
}

void Slider::loadProgressBarTexture(const char* fileName, TextureResType texType)
{
    if (!ir::load(_progressBarRenderer, fileName, texType, _progressBarTextureFile, _progressBarTexType))
        return;
    updateRGBAToRenderer(_progressBarRenderer);
    // The fit places this anchor at the left end of the bar, so it has to hold after every load.
    _progressBarRenderer->setAnchorPoint(CCPoint(0, 0.5f));
    // Taken before the fit, while the picture is uncut: setPercent computes each cut from this
    // full width, so repeated cuts do not add up.
    _progressBarTextureSize = _progressBarRenderer->getContentSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::loadSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                                  TextureResType texType)
{
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadBall(CCSprite* ball, const char* name, TextureResType type, std::string& file,
                      TextureResType& storedType)
{
    CCNode* renderer = ball;  // a plain sprite is emptied in place, never replaced
    if (ir::load(renderer, name, type, file, storedType))
        updateRGBAToRenderer(ball);
}

void Slider::loadSlidBallTextureNormal(const char* normal, TextureResType texType)
{
    loadBall(_slidBallNormalRenderer, normal, texType, _slidBallNormalTextureFile, _slidBallNormalTexType);
}

void Slider::loadSlidBallTexturePressed(const char* pressed, TextureResType texType)
{
    loadBall(_slidBallPressedRenderer, pressed, texType, _slidBallPressedTextureFile, _slidBallPressedTexType);
}

void Slider::loadSlidBallTextureDisabled(const char* disabled, TextureResType texType)
{
    loadBall(_slidBallDisabledRenderer, disabled, texType, _slidBallDisabledTextureFile, _slidBallDisabledTexType);
}

// ---- scale-9 and insets

void Slider::setScale9Enabled(bool able)
{
    // Before init there are no renderers to switch.
    if (_scale9Enabled == able || !_barRenderer)
        return;
    // The flag and both renderers must change before the first load. Loading reaches setPercent,
    // which uses the flag to choose between a preferred size and a cast to CCSprite.
    _scale9Enabled = able;
    _barRenderer = ir::replace(this, _barRenderer, able, -3);
    _progressBarRenderer = ir::replace(this, _progressBarRenderer, able, -2);
    // The stored paths fill the new renderers with the pictures shown before.
    loadBarTexture(_barTextureFile.c_str(), _barTexType);
    loadProgressBarTexture(_progressBarTextureFile.c_str(), _progressBarTexType);
    ir::switchIgnoreSize(this, able, _prevIgnoreSize);
    // The insets are applied again, as the new renderers have not received them.
    setCapInsetsBarRenderer(_capInsetsBarRenderer);
    setCapInsetProgressBarRebderer(_capInsetsProgressBarRenderer);
}

bool Slider::isScale9Enabled() { return _scale9Enabled; }

void Slider::ignoreContentAdaptWithSize(bool ignore)
{
    // A refused value leaves both the widget's mode and the remembered one as they were.
    if (!ir::acceptsIgnoreSize(_scale9Enabled, ignore))
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    // Remembered for setScale9Enabled, which hands it to switchIgnoreSize.
    _prevIgnoreSize = ignore;
}

void Slider::setCapInsets(const CCRect& capInsets)
{
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRebderer(capInsets);
}

void Slider::setCapInsetsBarRenderer(const CCRect& capInsets)
{
    // Stored in plain mode as well, where it has no effect until setScale9Enabled applies it.
    _capInsetsBarRenderer = capInsets;
    if (_scale9Enabled)
        ir::setCapInsets(_barRenderer, capInsets);
}

const CCRect& Slider::getCapInsetBarRenderer() { return _capInsetsBarRenderer; }

void Slider::setCapInsetProgressBarRebderer(const CCRect& capInsets)
{
    _capInsetsProgressBarRenderer = capInsets;
    if (_scale9Enabled)
        ir::setCapInsets(_progressBarRenderer, capInsets);
}

const CCRect& Slider::getCapInsetProgressBarRebderer() { return _capInsetsProgressBarRenderer; }

// ---- fitting

// A slider made without init has no renderers: fitting, placing and showing do nothing.

void Slider::barRendererScaleChangedWithSize()
{
    if (!_barRenderer)
        return;
    // With the size ignored the picture decides the widget's size; otherwise the widget's size
    // decides how the picture is drawn.
    if (_ignoreSize)
    {
        _barRenderer->setScale(1.0f);
        _size = _barRenderer->getContentSize();
        _barLength = _size.width;
    }
    else
    {
        _barLength = _size.width;
        if (_scale9Enabled)
            ir::setPreferredSize(_barRenderer, _size);
        else if (!ir::scaleToSize(_barRenderer, _size, _barRenderer->getContentSize()))
            return;
    }
    // The ball's place depends on _barLength, so the unchanged percent has to be shown again.
    setPercent(_percent);
}

void Slider::progressBarRendererScaleChangedWithSize()
{
    if (!_progressBarRenderer)
        return;
    if (_ignoreSize)
    {
        if (!_scale9Enabled)
            ir::scaleToSize(_progressBarRenderer, _size, _progressBarTextureSize);
    }
    else if (_scale9Enabled)
    {
        ir::setPreferredSize(_progressBarRenderer, _size);
        // From here on the stored size is that of the stretched bar, and setPercent takes the
        // height from it.
        _progressBarTextureSize = _progressBarRenderer->getContentSize();
    }
    else if (!ir::scaleToSize(_progressBarRenderer, _size, _progressBarTextureSize))
    {
        return;
    }
    // The bar is centred on 0, so a length of 200 puts the left end at -100.
    _progressBarRenderer->setPosition(CCPoint(-_barLength * 0.5f, 0));
    setPercent(_percent);
}

// ---- percent

void Slider::setPercent(int percent)
{
    if (percent > 100)
        percent = 100;
    if (percent < 0)
        percent = 0;
    // Stored before the check, so a percent given before the renderers exist is shown by a later
    // fit.
    _percent = percent;
    if (!_slidBallRenderer)
        return;
    const float fraction = percent / 100.0f;
    // For a length of 200 and 25 percent the distance is 50 and the ball stands at -100 + 50 =
    // -50.
    const float distance = _barLength * fraction;
    _slidBallRenderer->setPosition(CCPoint(-_barLength / 2.0f + distance, 0));
    // The scale-9 width is a distance along the bar, while the plain cut is measured on the
    // unscaled picture: 25 percent of a picture 120 wide is 30, whatever the bar's length.
    if (_scale9Enabled)
        ir::setPreferredSize(_progressBarRenderer, CCSize(distance, _progressBarTextureSize.height));
    else
        ir::cutWidth(static_cast<CCSprite*>(_progressBarRenderer), _progressBarTextureSize.width * fraction);
}

int Slider::getPercent() { return _percent; }

float Slider::getPercentWithBallPos(float location)
{
    // A bar without length has no positions to tell apart; returning 0 also avoids dividing by 0.
    if (_barLength <= 0)
        return 0;
    // The inverse of the placement in setPercent: on a length of 200, x = -50 gives 50 / 200 * 100
    // = 25.
    return (location - (-_barLength / 2.0f)) / _barLength * 100.0f;
}

int Slider::percentAt(const CCPoint& world)
{
    const float percent = getPercentWithBallPos(convertToNodeSpace(world).x);
    // Clamped before the cast: NaN and far-off points must not reach the conversion.
    if (!(percent > 0))
        return 0;
    if (percent >= 100)
        return 100;
    // The fraction is dropped, so 49.9 becomes 49, and 100 is reached only at the right end or
    // beyond.
    return static_cast<int>(percent);
}

void Slider::addEventListenerSlider(CCObject* target, SEL_SlidPercentChangedEvent selector)
{
    // No retain is taken here. A null target or selector switches the notification off.
    _sliderEventListener = target;
    _sliderEventSelector = selector;
}

void Slider::percentChangedEvent()
{
    if (_sliderEventListener && _sliderEventSelector)
        (_sliderEventListener->*_sliderEventSelector)(this, SLIDER_PERCENTCHANGED);
}

// ---- touches

bool Slider::onTouchBegan(CCTouch* touch, CCEvent* event)
{
    // The base call comes first because _hitByTouch and _touchStartPos, read below, are not set in
    // this method.
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (_hitByTouch)
    {
        // A press on the bar moves the ball there at once, without a drag.
        setPercent(percentAt(_touchStartPos));
        percentChangedEvent();
    }
    return claimed;
}

// There is no hit test, so a drag that leaves the slider still moves the ball, and percentAt holds
// the result between 0 and 100.
void Slider::onTouchMoved(CCTouch* touch, CCEvent* event)
{
    if (!_slidBallRenderer)
        return;
    _touchMovePos = touch->getLocation();
    const CCPoint local = convertToNodeSpace(_touchMovePos);
    _slidBallRenderer->setPosition(CCPoint(local.x, 0));
    // Replaces the raw position set above with that of a whole percent, so the ball moves in steps
    // (2 units on a length of 200) and stops at the bar's ends.
    setPercent(percentAt(_touchMovePos));
    // Sent for every move, even when the percent has not changed.
    percentChangedEvent();
}

// ---- press looks, colours

void Slider::showBall(bool normal, bool pressed, bool disabled)
{
    // initRenderer makes the three sprites before this node, so one check covers them all.
    if (!_slidBallRenderer)
        return;
    _slidBallNormalRenderer->setVisible(normal);
    _slidBallPressedRenderer->setVisible(pressed);
    _slidBallDisabledRenderer->setVisible(disabled);
}

void Slider::onPressStateChangedToNormal() { showBall(true, false, false); }
void Slider::onPressStateChangedToPressed() { showBall(false, true, false); }
void Slider::onPressStateChangedToDisabled() { showBall(false, false, true); }

// The list behind the three update methods below. It is built at each call because
// setScale9Enabled replaces the bar renderers.
std::array<CCNode*, 5> Slider::coloured() const
{
    return {_barRenderer, _progressBarRenderer, _slidBallNormalRenderer, _slidBallPressedRenderer,
            _slidBallDisabledRenderer};
}

void Slider::updateTextureColor()
{
    for (CCNode* r : coloured())
        updateColorToRenderer(r);
}

void Slider::updateTextureOpacity()
{
    for (CCNode* r : coloured())
        updateOpacityToRenderer(r);
}

void Slider::updateTextureRGBA()
{
    for (CCNode* r : coloured())
        updateRGBAToRenderer(r);
}

// This is the bar renderer's own size, which does not include the scale a plain bar gets when
// fitted to a custom size.
const CCSize& Slider::getContentSize() const { return _barRenderer ? _barRenderer->getContentSize() : _size; }
CCNode* Slider::getVirtualRenderer() { return _barRenderer; }
std::string Slider::getDescription() const { return "Slider"; }

void Slider::onSizeChanged()
{
    Widget::onSizeChanged();
    // This order matters: the second fit uses the _barLength that the first one sets.
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

// ---- cloning

Widget* Slider::createCloneInstance() { return create(); }

void Slider::copySpecialProperties(Widget* model)
{
    // A model of another kind leaves this slider unchanged.
    Slider* other = dynamic_cast<Slider*>(model);
    if (!other)
        return;
    // Copied before the switch to scale-9, which reads it.
    _prevIgnoreSize = other->_prevIgnoreSize;
    // The mode comes before the pictures, so that they load into renderers of the right kind.
    setScale9Enabled(other->_scale9Enabled);
    loadBarTexture(other->_barTextureFile.c_str(), other->_barTexType);
    loadProgressBarTexture(other->_progressBarTextureFile.c_str(), other->_progressBarTexType);
    loadSlidBallTextureNormal(other->_slidBallNormalTextureFile.c_str(), other->_slidBallNormalTexType);
    loadSlidBallTexturePressed(other->_slidBallPressedTextureFile.c_str(), other->_slidBallPressedTexType);
    loadSlidBallTextureDisabled(other->_slidBallDisabledTextureFile.c_str(), other->_slidBallDisabledTexType);
    // Comes last, since the bar loads above show the clone's own percent again.
    setPercent(other->_percent);
}

}  // namespace ui
}  // namespace lantern
