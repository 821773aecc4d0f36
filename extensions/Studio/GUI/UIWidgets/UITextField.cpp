/*
 * Implements a text input widget on top of a UICCTextField child that does the drawing and talks
 * to the keyboard. Setters forward to that renderer and, where the text's extent may change, refit
 * it to the widget. The renderer raises flags for attach, detach, insert and delete; update()
 * polls them each frame, fires the matching event at the listener and clears them. The maximum
 * length, password mode and style character take effect on existing input because their setters
 * send it through setText() again.
 */
#include "extensions/Studio/GUI/UIWidgets/UITextField.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIRendererFit.h"

namespace lantern {
namespace ui {

TextField::TextField()
    : _textFieldRenderer(nullptr), _touchWidth(0), _touchHeight(0), _touchAreaEnabled(false),
      _textFieldEventListener(nullptr), _textFieldEventSelector(nullptr)
{
}

TextField::~TextField() {}

TextField* TextField::create()
{
    return ccCreateIfInit<TextField>([](TextField* field) { return field->init(); });
}

CCObject* TextField::createInstance() { return create(); }

bool TextField::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer()
{
    // The placeholder, font and size given here are start values that the setters replace. The
    // qualified CCNode call bypasses any addChild of Widget, and z order -1 keeps the text beneath
    // children added at zero or above.
    _textFieldRenderer = UICCTextField::create("input words here", "Thonburi", 20);
    CCNode::addChild(_textFieldRenderer, -1, -1);
}

void TextField::onEnter()
{
    Widget::onEnter();
    // The listener hears of keyboard activity through update() alone, so without this scheduling
    // the renderer's flags would stay raised and unreported.
    scheduleUpdate();
}

void TextField::setTouchSize(const CCSize& size)
{
    // The size is stored whether or not the touch area is enabled, but hitTest() reads it only
    // while it is.
    _touchWidth = size.width;
    _touchHeight = size.height;
}

CCSize TextField::getTouchSize() { return CCSize(_touchWidth, _touchHeight); }

void TextField::setTouchAreaEnabled(bool enable) { _touchAreaEnabled = enable; }

bool TextField::hitTest(const CCPoint& pt)
{
    // With the custom area off, the base class decides what counts as a hit.
    if (!_touchAreaEnabled)
        return Widget::hitTest(pt);
    const CCPoint local = convertToNodeSpace(pt);
    const CCPoint& anchor = getAnchorPoint();
    // The area is laid around the node-space origin by the anchor: a width of 200 with anchor x
    // 0.5 gives left = -100 and a right edge at 100. Points on an edge count as inside.
    const float left = -_touchWidth * anchor.x;
    const float bottom = -_touchHeight * anchor.y;
    return local.x >= left && local.x <= left + _touchWidth && local.y >= bottom && local.y <= bottom + _touchHeight;
}

bool TextField::onTouchBegan(CCTouch* touch, CCEvent* event)
{
    // _hitByTouch is read after the base handler has dealt with this touch. Opening the keyboard
    // does not alter the result, which goes back as the base class gave it.
    const bool taken = Widget::onTouchBegan(touch, event);
    if (_hitByTouch && _textFieldRenderer)
        _textFieldRenderer->attachWithIME();
    return taken;
}

// A field made without init has no renderer: its setters do nothing and its getters give
// defaults (the renderer's own start values where it has them).

void TextField::setText(const std::string& text)
{
    if (!_textFieldRenderer)
        return;
    // A copy is needed because the limit may shorten it. resize() counts bytes while the limit
    // counts characters, so utf8PrefixLength translates: with a limit of 2, "éab" keeps three
    // bytes, as "é" takes two.
    std::string value(text);
    if (_textFieldRenderer->isMaxLengthEnabled())
        value.resize(utf8PrefixLength(value, _textFieldRenderer->getMaxLength()));
    if (_textFieldRenderer->isPasswordEnabled())
    {
        // insertText adds to what the field already holds, so the string is emptied first;
        // otherwise the old input would stay in front of the new. Its length argument is in bytes,
        // hence value.size().
        _textFieldRenderer->setPasswordText(value.c_str());
        _textFieldRenderer->setString("");
        _textFieldRenderer->insertText(value.c_str(), static_cast<int>(value.size()));
    }
    else
    {
        _textFieldRenderer->setString(value.c_str());
    }
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getStringValue() { return _textFieldRenderer ? _textFieldRenderer->getString() : ""; }

void TextField::setPlaceHolder(const std::string& value)
{
    if (!_textFieldRenderer)
        return;
    _textFieldRenderer->setPlaceHolder(value.c_str());
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getPlaceHolder() { return _textFieldRenderer ? _textFieldRenderer->getPlaceHolder() : ""; }

void TextField::setFontSize(int size)
{
    if (!_textFieldRenderer)
        return;
    _textFieldRenderer->setFontSize(static_cast<float>(size));
    textfieldRendererScaleChangedWithSize();
}

// The renderer keeps a fractional size and the cast drops the fraction, so 20.7 reads as 20.
int TextField::getFontSize() { return _textFieldRenderer ? static_cast<int>(_textFieldRenderer->getFontSize()) : 0; }

void TextField::setFontName(const std::string& name)
{
    if (!_textFieldRenderer)
        return;
    _textFieldRenderer->setFontName(name.c_str());
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getFontName() { return _textFieldRenderer ? _textFieldRenderer->getFontName() : ""; }

void TextField::setMaxLengthEnabled(bool enable)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setMaxLengthEnabled(enable);
}

bool TextField::isMaxLengthEnabled() { return _textFieldRenderer && _textFieldRenderer->isMaxLengthEnabled(); }

void TextField::setMaxLength(int length)
{
    if (!_textFieldRenderer)
        return;
    _textFieldRenderer->setMaxLength(length);
    // Sends the current input through the limit again, so that lowering it cuts text already
    // entered. The parameter of setText() is a std::string, so the renderer's characters are
    // copied before the renderer is rewritten.
    setText(getStringValue());
}

int TextField::getMaxLength() { return _textFieldRenderer ? _textFieldRenderer->getMaxLength() : 0; }

void TextField::setPasswordEnabled(bool enable)
{
    if (!_textFieldRenderer)
        return;
    _textFieldRenderer->setPasswordEnabled(enable);
    // Plain and password input are stored in the renderer by different calls, so a change of mode
    // has to enter the text anew.
    setText(getStringValue());
}

bool TextField::isPasswordEnabled() { return _textFieldRenderer && _textFieldRenderer->isPasswordEnabled(); }

void TextField::setPasswordStyleText(const char* styleText)
{
    if (!styleText || !_textFieldRenderer)
        return;
    _textFieldRenderer->setPasswordStyleText(styleText);
    // The widget keeps its own copy, which getPasswordStyleText() returns and cloning reads. It
    // stays empty until a style is accepted.
    _passwordStyleText = styleText;
    setText(getStringValue());
}

const char* TextField::getPasswordStyleText() { return _passwordStyleText.c_str(); }

void TextField::attachWithIME()
{
    if (_textFieldRenderer)
        _textFieldRenderer->attachWithIME();
}

void TextField::didNotSelectSelf()
{
    if (_textFieldRenderer)
        _textFieldRenderer->detachWithIME();
}

// The four flags behind these accessors live in the renderer and mark events still to be reported.
// Raising one by hand makes the next update() fire its event; without a renderer they read as
// false.
bool TextField::getAttachWithIME() { return _textFieldRenderer && _textFieldRenderer->getAttachWithIME(); }

void TextField::setAttachWithIME(bool attach)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setAttachWithIME(attach);
}

bool TextField::getDetachWithIME() { return _textFieldRenderer && _textFieldRenderer->getDetachWithIME(); }

void TextField::setDetachWithIME(bool detach)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setDetachWithIME(detach);
}

bool TextField::getInsertText() { return _textFieldRenderer && _textFieldRenderer->getInsertText(); }

void TextField::setInsertText(bool insertText)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setInsertText(insertText);
}

bool TextField::getDeleteBackward() { return _textFieldRenderer && _textFieldRenderer->getDeleteBackward(); }

void TextField::setDeleteBackward(bool deleteBackward)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setDeleteBackward(deleteBackward);
}

void TextField::addEventListenerTextField(CCObject* target, SEL_TextFieldEvent selector)
{
    // There is one listener: a second call replaces the first, and a null target or selector
    // silences the events. The target is not retained, so it must be unset here before it is
    // destroyed.
    _textFieldEventListener = target;
    _textFieldEventSelector = selector;
}

void TextField::setTextAreaSize(const CCSize& size)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setDimensions(size);
}

void TextField::setTextHorizontalAlignment(CCTextAlignment alignment)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(CCVerticalTextAlignment alignment)
{
    if (_textFieldRenderer)
        _textFieldRenderer->setVerticalAlignment(alignment);
}

void TextField::update(float dt)
{
    // A flag is a mark, not a counter: several insertions between two frames give one event. It is
    // cleared after the callback, so if the listener raises the same flag again, that is dropped
    // instead of being reported next frame.
    if (getAttachWithIME())
    {
        attachWithIMEEvent();
        setAttachWithIME(false);
    }
    if (getDetachWithIME())
    {
        detachWithIMEEvent();
        setDetachWithIME(false);
    }
    if (getInsertText())
    {
        insertTextEvent();
        setInsertText(false);
        // Inserted or deleted characters change the text's extent, so the renderer is refitted.
        // Doing it after the event also covers changes the listener made.
        textfieldRendererScaleChangedWithSize();
    }
    if (getDeleteBackward())
    {
        deleteBackwardEvent();
        setDeleteBackward(false);
        textfieldRendererScaleChangedWithSize();
    }
}

void TextField::fire(TextFiledEventType type)
{
    if (_textFieldEventListener && _textFieldEventSelector)
        (_textFieldEventListener->*_textFieldEventSelector)(this, type);
}

void TextField::attachWithIMEEvent() { fire(TEXTFIELD_EVENT_ATTACH_WITH_IME); }
void TextField::detachWithIMEEvent() { fire(TEXTFIELD_EVENT_DETACH_WITH_IME); }
void TextField::insertTextEvent() { fire(TEXTFIELD_EVENT_INSERT_TEXT); }
void TextField::deleteBackwardEvent() { fire(TEXTFIELD_EVENT_DELETE_BACKWARD); }

void TextField::setAnchorPoint(const CCPoint& point)
{
    CCNode::setAnchorPoint(point);
    // The renderer takes the same anchor as the widget, so that the text stays aligned with the
    // widget's own position.
    if (_textFieldRenderer)
        _textFieldRenderer->setAnchorPoint(point);
}

const CCSize& TextField::getContentSize() const
{
    // This is the size of the text as the renderer reports it, which can differ from _size, the
    // widget's assigned size.
    return _textFieldRenderer ? _textFieldRenderer->getContentSize() : _size;
}

CCNode* TextField::getVirtualRenderer() { return _textFieldRenderer; }

std::string TextField::getDescription() const { return "TextField"; }

void TextField::onSizeChanged()
{
    Widget::onSizeChanged();
    textfieldRendererScaleChangedWithSize();
}

void TextField::textfieldRendererScaleChangedWithSize()
{
    if (!_textFieldRenderer)
        return;
    // Zero dimensions let the label size itself to its text; otherwise the text is laid out in the
    // widget's box, for example 200 by 40. This comes before the fitting because it changes the
    // renderer's content size. Each refit sets the dimensions anew.
    _textFieldRenderer->setDimensions(_ignoreSize ? CCSizeZero : _size);
    adaptRendererToWidget(_textFieldRenderer, _ignoreSize, _size);
}

void TextField::updateTextureColor() { updateColorToRenderer(_textFieldRenderer); }
void TextField::updateTextureOpacity() { updateOpacityToRenderer(_textFieldRenderer); }
void TextField::updateTextureRGBA() { updateRGBAToRenderer(_textFieldRenderer); }

Widget* TextField::createCloneInstance() { return create(); }

void TextField::copySpecialProperties(Widget* model)
{
    // A model of another type leaves this field untouched. The touch area, the listener and the
    // text alignment are not copied here.
    TextField* field = dynamic_cast<TextField*>(model);
    if (!field)
        return;
    setText(field->getStringValue());
    setPlaceHolder(field->getPlaceHolder());
    setFontSize(field->getFontSize());
    setFontName(field->getFontName());
    // Enabling comes before the length, because setMaxLength() passes the text through setText(),
    // which cuts it only while the limit is enabled.
    setMaxLengthEnabled(field->isMaxLengthEnabled());
    setMaxLength(field->getMaxLength());
    setPasswordEnabled(field->isPasswordEnabled());
    setPasswordStyleText(field->_passwordStyleText.c_str());
    // The pending flags come last, so they end up equal to the model's whatever the text setters
    // above did to them.
    setAttachWithIME(field->getAttachWithIME());
    setDetachWithIME(field->getDetachWithIME());
    setInsertText(field->getInsertText());
    setDeleteBackward(field->getDeleteBackward());
}

}  // namespace ui
}  // namespace lantern
