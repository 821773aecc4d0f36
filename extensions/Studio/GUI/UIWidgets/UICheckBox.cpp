/*
 * Runs a check box as five stacked sprites of which only those of the current look are visible.
 * Loading an image goes through loadPart, which stores its name, fits the sprite to the widget and
 * reapplies flips and colours. The selected flag, the bright state and the press callbacks
 * together decide visibility, while a touch ending with the focus flips the flag and then calls
 * the listener. The sprites are made in initRenderer, and nearly everything else relies on them
 * being there.
 */
#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"

#include <array>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageRenderer.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace ui {

namespace ir = imagerenderer;

// The flag starts as true on purpose: setSelectedState returns early when nothing changes, so init
// could not hide the cross with setSelectedState(false) if it were already false.
CheckBox::CheckBox()
    : _backGroundBoxRenderer(nullptr)
    , _backGroundSelectedBoxRenderer(nullptr)
    , _frontCrossRenderer(nullptr)
    , _backGroundBoxDisabledRenderer(nullptr)
    , _frontCrossDisabledRenderer(nullptr)
    , _isSelected(true)
    , _checkBoxEventListener(nullptr)
    , _checkBoxEventSelector(nullptr)
    , _backGroundTexType(UI_TEX_TYPE_LOCAL)
    , _backGroundSelectedTexType(UI_TEX_TYPE_LOCAL)
    , _frontCrossTexType(UI_TEX_TYPE_LOCAL)
    , _backGroundDisabledTexType(UI_TEX_TYPE_LOCAL)
    , _frontCrossDisabledTexType(UI_TEX_TYPE_LOCAL)
{
}

// Nothing is released, since the listener was never retained.
CheckBox::~CheckBox()
{
    _checkBoxEventListener = nullptr;
    _checkBoxEventSelector = nullptr;
}

CheckBox* CheckBox::create()
{
    return ccCreateIfInit<CheckBox>([](CheckBox* w) { return w->init(); });
}

CCObject* CheckBox::createInstance() { return create(); }

bool CheckBox::init()
{
    if (!Widget::init())
        return false;
    // This dereferences a cross sprite, so it has to come after the base init, by which time the
    // renderers must exist.
    setSelectedState(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::initRenderer()
{
    _backGroundBoxRenderer = CCSprite::create();
    _backGroundSelectedBoxRenderer = CCSprite::create();
    _frontCrossRenderer = CCSprite::create();
    _backGroundBoxDisabledRenderer = CCSprite::create();
    _frontCrossDisabledRenderer = CCSprite::create();
    // The sprites share one z order and so draw in the order they are added: each cross comes
    // after its own background and lands on top of it. The negative z keeps them behind children
    // at 0 or above.
    for (CCSprite* r : parts())
        ir::attach(this, r, -1);
}

std::array<CCSprite*, 5> CheckBox::parts() const
{
    // Other methods loop over this list without null checks, so it may be used only after
    // initRenderer.
    return {_backGroundBoxRenderer, _backGroundSelectedBoxRenderer, _frontCrossRenderer, _backGroundBoxDisabledRenderer,
            _frontCrossDisabledRenderer};
}

// ---- images

void CheckBox::loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                            const char* backGroundDisabled, const char* frontCrossDisabled, TextureResType texType)
{
    // Each image is loaded on its own, so a null or empty name leaves that part as it was and the
    // others still load.
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::loadPart(CCSprite* renderer, const char* name, TextureResType type, std::string& file,
                        TextureResType& storedType, void (CheckBox::*refit)())
{
    CCNode* node = renderer;  // a plain sprite is emptied in place, never replaced
    // False means no name was given, and the sprite needs no refit. A frame that was not found
    // still returns true, because the sprite has been emptied and its size has changed.
    if (!ir::load(node, name, type, file, storedType))
        return;
    (this->*refit)();
    // The flip updates run over all five sprites, while the colour is reapplied only to the one
    // just loaded.
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(renderer);
}

void CheckBox::loadTextureBackGround(const char* backGround, TextureResType type)
{
    loadPart(_backGroundBoxRenderer, backGround, type, _backGroundFileName, _backGroundTexType,
             &CheckBox::backGroundTextureScaleChangedWithSize);
}

void CheckBox::loadTextureBackGroundSelected(const char* backGroundSelected, TextureResType texType)
{
    loadPart(_backGroundSelectedBoxRenderer, backGroundSelected, texType, _backGroundSelectedFileName,
             _backGroundSelectedTexType, &CheckBox::backGroundSelectedTextureScaleChangedWithSize);
}

void CheckBox::loadTextureFrontCross(const char* cross, TextureResType texType)
{
    loadPart(_frontCrossRenderer, cross, texType, _frontCrossFileName, _frontCrossTexType,
             &CheckBox::frontCrossTextureScaleChangedWithSize);
}

void CheckBox::loadTextureBackGroundDisabled(const char* backGroundDisabled, TextureResType texType)
{
    loadPart(_backGroundBoxDisabledRenderer, backGroundDisabled, texType, _backGroundDisabledFileName,
             _backGroundDisabledTexType, &CheckBox::backGroundDisabledTextureScaleChangedWithSize);
}

void CheckBox::loadTextureFrontCrossDisabled(const char* frontCrossDisabled, TextureResType texType)
{
    loadPart(_frontCrossDisabledRenderer, frontCrossDisabled, texType, _frontCrossDisabledFileName,
             _frontCrossDisabledTexType, &CheckBox::frontCrossDisabledTextureScaleChangedWithSize);
}

// ---- fitting

void CheckBox::fit(CCSprite* renderer)
{
    // When the widget ignores its set size, the image keeps its natural size. Otherwise it is
    // stretched: a 40 x 40 image in an 80 x 60 widget gets scales 2 and 1.5.
    if (_ignoreSize)
        renderer->setScale(1.0f);
    else
        ir::scaleToSize(renderer, _size, renderer->getContentSize());
}

void CheckBox::backGroundTextureScaleChangedWithSize()
{
    fit(_backGroundBoxRenderer);
    // Only the normal background decides the widget's size, so loading a larger cross or pressed
    // image never changes it.
    if (_ignoreSize)
        _size = _backGroundBoxRenderer->getContentSize();
}

void CheckBox::backGroundSelectedTextureScaleChangedWithSize() { fit(_backGroundSelectedBoxRenderer); }
void CheckBox::frontCrossTextureScaleChangedWithSize() { fit(_frontCrossRenderer); }
void CheckBox::backGroundDisabledTextureScaleChangedWithSize() { fit(_backGroundBoxDisabledRenderer); }
void CheckBox::frontCrossDisabledTextureScaleChangedWithSize() { fit(_frontCrossDisabledRenderer); }

void CheckBox::onSizeChanged()
{
    // The base class goes first, so the sprites are fitted to the size it leaves behind.
    Widget::onSizeChanged();
    backGroundTextureScaleChangedWithSize();
    backGroundSelectedTextureScaleChangedWithSize();
    frontCrossTextureScaleChangedWithSize();
    backGroundDisabledTextureScaleChangedWithSize();
    frontCrossDisabledTextureScaleChangedWithSize();
}

// ---- state and looks

void CheckBox::setSelectedState(bool selected)
{
    // The early return keeps repeated calls from touching the sprites; it relies on the visible
    // cross already matching the flag.
    if (selected == _isSelected)
        return;
    // Only the cross of the current look is updated. The other one catches up at the next press
    // state change, when show is given the flag again.
    _isSelected = selected;
    // The disabled look shows its own cross.
    if (_bright)
        _frontCrossRenderer->setVisible(selected);
    else
        _frontCrossDisabledRenderer->setVisible(selected);
}

bool CheckBox::getSelectedState() { return _isSelected; }

void CheckBox::show(bool background, bool pressed, bool cross, bool disabled, bool disabledCross)
{
    // Every sprite is set on each call, so no part of the former look can stay visible.
    _backGroundBoxRenderer->setVisible(background);
    _backGroundSelectedBoxRenderer->setVisible(pressed);
    _frontCrossRenderer->setVisible(cross);
    _backGroundBoxDisabledRenderer->setVisible(disabled);
    _frontCrossDisabledRenderer->setVisible(disabledCross);
}

// In the three looks exactly one background is visible. Normal and pressed share a cross, whereas
// disabled has its own.
void CheckBox::onPressStateChangedToNormal() { show(true, false, _isSelected, false, false); }
void CheckBox::onPressStateChangedToPressed() { show(false, true, _isSelected, false, false); }
void CheckBox::onPressStateChangedToDisabled() { show(false, false, false, true, _isSelected); }

void CheckBox::addEventListenerCheckBox(CCObject* target, SEL_SelectedStateEvent selector)
{
    // One listener is held at a time: a new call replaces the former pair, and a null target turns
    // events off. The target is not retained, so it must be removed here before it is destroyed.
    _checkBoxEventListener = target;
    _checkBoxEventSelector = selector;
}

void CheckBox::fire(CheckBoxEventType type)
{
    // Both halves are needed, as calling through a null object or a null member pointer is
    // undefined.
    if (_checkBoxEventListener && _checkBoxEventSelector)
        (_checkBoxEventListener->*_checkBoxEventSelector)(this, type);
}

void CheckBox::selectedEvent() { fire(CHECKBOX_STATE_EVENT_SELECTED); }
void CheckBox::unSelectedEvent() { fire(CHECKBOX_STATE_EVENT_UNSELECTED); }

void CheckBox::onTouchEnded(CCTouch* touch, CCEvent* event)
{
    // Stored even when the box does not toggle, because the parent is told the position below.
    _touchEndPos = touch->getLocation();
    if (_focus)
    {
        releaseUpEvent();
        // The state changes before the event goes out, so a listener that calls getSelectedState
        // already reads the new value.
        if (_isSelected)
        {
            setSelectedState(false);
            unSelectedEvent();
        }
        else
        {
            setSelectedState(true);
            selectedEvent();
        }
    }
    // The focus is dropped only after the test above, which depends on it. From here on the steps
    // run for touches without focus too.
    setFocused(false);
    if (Widget* parent = getWidgetParent())
        parent->checkChildInfo(2, this, _touchEndPos);
}

// ---- anchor, flips, colours

void CheckBox::setAnchorPoint(const CCPoint& pt)
{
    CCNode::setAnchorPoint(pt);
    // The anchor may be set before the renderers exist; parts() would then hold null pointers.
    if (!_backGroundBoxRenderer)
        return;
    for (CCSprite* r : parts())
        r->setAnchorPoint(pt);
}

void CheckBox::updateFlippedX()
{
    for (CCSprite* r : parts())
        r->setFlipX(_flipX);
}

void CheckBox::updateFlippedY()
{
    for (CCSprite* r : parts())
        r->setFlipY(_flipY);
}

void CheckBox::updateTextureColor()
{
    // The widget's colour goes to the hidden sprites as well, so a change of look needs no
    // recolouring.
    for (CCSprite* r : parts())
        updateColorToRenderer(r);
}

void CheckBox::updateTextureOpacity()
{
    for (CCSprite* r : parts())
        updateOpacityToRenderer(r);
}

void CheckBox::updateTextureRGBA()
{
    for (CCSprite* r : parts())
        updateRGBAToRenderer(r);
}

const CCSize& CheckBox::getContentSize() const
{
    // This is the unscaled image size: a 40 x 40 image stretched to an 80 x 80 widget still
    // reports 40 x 40. Before the renderers exist, the widget's own size stands in.
    return _backGroundBoxRenderer ? _backGroundBoxRenderer->getContentSize() : _size;
}

CCNode* CheckBox::getVirtualRenderer() { return _backGroundBoxRenderer; }
std::string CheckBox::getDescription() const { return "CheckBox"; }

// ---- cloning

Widget* CheckBox::createCloneInstance() { return create(); }

void CheckBox::copySpecialProperties(Widget* model)
{
    // A model of another kind is left uncopied.
    CheckBox* other = dynamic_cast<CheckBox*>(model);
    if (!other)
        return;
    // Names the model never stored are empty and are ignored by the loader, so those parts keep
    // what this box has.
    loadTextureBackGround(other->_backGroundFileName.c_str(), other->_backGroundTexType);
    loadTextureBackGroundSelected(other->_backGroundSelectedFileName.c_str(), other->_backGroundSelectedTexType);
    loadTextureFrontCross(other->_frontCrossFileName.c_str(), other->_frontCrossTexType);
    loadTextureBackGroundDisabled(other->_backGroundDisabledFileName.c_str(), other->_backGroundDisabledTexType);
    loadTextureFrontCrossDisabled(other->_frontCrossDisabledFileName.c_str(), other->_frontCrossDisabledTexType);
    // Goes through the setter, so the cross follows the flag; no event is fired.
    setSelectedState(other->_isSelected);
}

}  // namespace ui
}  // namespace lantern
