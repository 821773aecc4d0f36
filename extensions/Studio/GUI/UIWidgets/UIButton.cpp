/*
 * Runs a push button made of three image renderers and a title label, showing the image that suits
 * the current press state. Loading an image records its texture size, then refits it to the
 * widget, and the refit stores the resting scales that the press looks zoom from and return to.
 * The file names, texture types and cap insets are kept beside the renderers, because switching
 * scale-9 mode replaces the renderers and loads them again from those stored values. The renderers
 * come from initRenderer, which must run before an image is loaded or a press look is applied.
 * Cloning replays the same setters on the new button.
 */
#include "extensions/Studio/GUI/UIWidgets/UIButton.h"

#include "actions/CCScaleTo.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageRenderer.h"
#include "label_nodes/CCLabelTTF.h"

namespace lantern {
namespace ui {

namespace ir = imagerenderer;

namespace {

const float kZoomDuration = 0.05f;
// Added to the resting scale, not multiplied with it: an image resting at 2.0 zooms to 2.1, one
// resting at 0.5 to 0.6.
const float kZoomStep = 0.1f;
const ccColor3B kPressedGrey = {166, 166, 166};

}  // namespace

// The null renderers tell setAnchorPoint that initRenderer has not run yet. _size belongs to the
// base class, which is built first, so the three texture sizes can start from it.
Button::Button()
    : _normalRenderer(nullptr)
    , _pressedRenderer(nullptr)
    , _disabledRenderer(nullptr)
    , _titleRenderer(nullptr)
    , _prevIgnoreSize(true)
    , _scale9Enabled(false)
    , _capInsetsNormalRenderer(CCRectZero)
    , _capInsetsPressedRenderer(CCRectZero)
    , _capInsetsDisabledRenderer(CCRectZero)
    , _normalTexType(UI_TEX_TYPE_LOCAL)
    , _pressedTexType(UI_TEX_TYPE_LOCAL)
    , _disabledTexType(UI_TEX_TYPE_LOCAL)
    , _normalTextureSize(_size)
    , _pressedTextureSize(_size)
    , _disabledTextureSize(_size)
    , _pressedActionEnabled(false)
    , _titleColor(ccWHITE)
    , _normalTextureScaleX(1)
    , _normalTextureScaleY(1)
    , _pressedTextureScaleX(1)
    , _pressedTextureScaleY(1)
    , _pressedTextureLoaded(false)
{
}

Button::~Button() {}

Button* Button::create()
{
    return ccCreateIfInit<Button>([](Button* w) { return w->init(); });
}

CCObject* Button::createInstance() { return create(); }

bool Button::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

// The images share z-order -2 and the title gets -1, so the title draws over whichever image is
// visible. The title is added through CCNode::addChild by name, which bypasses any addChild
// override in the widget classes.
void Button::initRenderer()
{
    _normalRenderer = ir::create(false);
    _pressedRenderer = ir::create(false);
    _disabledRenderer = ir::create(false);
    _titleRenderer = CCLabelTTF::create();
    ir::attach(this, _normalRenderer, -2);
    ir::attach(this, _pressedRenderer, -2);
    ir::attach(this, _disabledRenderer, -2);
    CCNode::addChild(_titleRenderer, -1, -1);
}

// ---- images

void Button::loadTextures(const char* normal, const char* selected, const char* disabled, TextureResType texType)
{
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

// Shared path of the three loaders. The renderer is passed by reference so that ir::load can
// change the caller's pointer. On false, the recorded size, the fit and the flips stay as they
// were. The name may point into the file string itself, since setScale9Enabled passes the stored
// name back in.
bool Button::loadImage(CCNode*& renderer, const char* name, TextureResType type, std::string& file,
                       TextureResType& storedType, const CCRect& insets, CCSize& textureSize,
                       void (Button::*refit)())
{
    if (!ir::load(renderer, name, type, file, storedType))
        return false;
    if (_scale9Enabled)
        ir::setCapInsets(renderer, insets);
    // Must be recorded before the refit, which reads this member to work out the scale.
    textureSize = renderer->getContentSize();
    (this->*refit)();
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(renderer);
    return true;
}

void Button::loadTextureNormal(const char* normal, TextureResType texType)
{
    loadImage(_normalRenderer, normal, texType, _normalTextureFile, _normalTexType, _capInsetsNormalRenderer,
              _normalTextureSize, &Button::normalTextureScaleChangedWithSize);
}

void Button::loadTexturePressed(const char* selected, TextureResType texType)
{
    // The flag is raised only by a successful load and nothing here lowers it again. It decides
    // whether a press swaps images or alters the normal one, so an empty name on a new button
    // keeps the second behaviour.
    if (loadImage(_pressedRenderer, selected, texType, _pressedTextureFile, _pressedTexType, _capInsetsPressedRenderer,
                  _pressedTextureSize, &Button::pressedTextureScaleChangedWithSize))
        _pressedTextureLoaded = true;
}

void Button::loadTextureDisabled(const char* disabled, TextureResType texType)
{
    loadImage(_disabledRenderer, disabled, texType, _disabledTextureFile, _disabledTexType, _capInsetsDisabledRenderer,
              _disabledTextureSize, &Button::disabledTextureScaleChangedWithSize);
}

// ---- fitting

void Button::fitImage(CCNode* renderer, const CCSize& textureSize, float* scaleX, float* scaleY)
{
    // Four cases. Ignoring the size in scale-9 mode changes nothing; ignoring it with a plain
    // image rests at scale 1; scale-9 alone resizes the sprite to the widget and records scale 1;
    // a plain image that follows the widget is scaled, and that scale is recorded.
    if (_ignoreSize && _scale9Enabled)
        return;
    if (_ignoreSize || _scale9Enabled)
    {
        if (_ignoreSize)
            renderer->setScale(1.0f);
        else
            ir::setPreferredSize(renderer, _size);
        // Testing scaleX covers both pointers, so callers pass both or neither.
        if (scaleX)
        {
            *scaleX = 1;
            *scaleY = 1;
        }
        return;
    }
    // When no scale could be set, the stored scales keep their earlier values.
    if (!ir::scaleToSize(renderer, _size, textureSize))
        return;
    if (scaleX)
    {
        *scaleX = renderer->getScaleX();
        *scaleY = renderer->getScaleY();
    }
}

void Button::normalTextureScaleChangedWithSize()
{
    fitImage(_normalRenderer, _normalTextureSize, &_normalTextureScaleX, &_normalTextureScaleY);
    // The normal image alone decides the widget's size when the size is ignored. _size is written
    // directly, so this does not set off onSizeChanged, which would call back into this method.
    if (_ignoreSize && !_scale9Enabled)
        _size = _normalTextureSize;
}

void Button::pressedTextureScaleChangedWithSize()
{
    fitImage(_pressedRenderer, _pressedTextureSize, &_pressedTextureScaleX, &_pressedTextureScaleY);
}

// No scales are stored for the disabled image, because the press looks never zoom it.
void Button::disabledTextureScaleChangedWithSize() { fitImage(_disabledRenderer, _disabledTextureSize, nullptr, nullptr); }

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    normalTextureScaleChangedWithSize();
    pressedTextureScaleChangedWithSize();
    disabledTextureScaleChangedWithSize();
}

// ---- scale-9 and insets

void Button::setScale9Enabled(bool able)
{
    if (_scale9Enabled == able)
        return;
    // Drops the current look while the renderers are swapped, so getVirtualRenderer returns null
    // for a bright button until setBright at the end chooses again.
    _brightStyle = BRIGHT_NONE;
    // Set before the loads below, because loadImage and fitImage both branch on it.
    _scale9Enabled = able;
    _normalRenderer = ir::replace(this, _normalRenderer, able, -2);
    _pressedRenderer = ir::replace(this, _pressedRenderer, able, -2);
    _disabledRenderer = ir::replace(this, _disabledRenderer, able, -2);
    // The replaced renderers need their images again, so the stored names and types are loaded a
    // second time.
    loadTextureNormal(_normalTextureFile.c_str(), _normalTexType);
    loadTexturePressed(_pressedTextureFile.c_str(), _pressedTexType);
    loadTextureDisabled(_disabledTextureFile.c_str(), _disabledTexType);
    ir::switchIgnoreSize(this, able, _prevIgnoreSize);
    setCapInsetsNormalRenderer(_capInsetsNormalRenderer);
    setCapInsetsPressedRenderer(_capInsetsPressedRenderer);
    setCapInsetsDisabledRenderer(_capInsetsDisabledRenderer);
    setBright(_bright);
}

bool Button::isScale9Enabled() { return _scale9Enabled; }

void Button::ignoreContentAdaptWithSize(bool ignore)
{
    // A refused request changes neither the setting nor the remembered value that setScale9Enabled
    // hands to ir::switchIgnoreSize.
    if (!ir::acceptsIgnoreSize(_scale9Enabled, ignore))
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

void Button::setCapInsets(const CCRect& capInsets)
{
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

// Insets are stored in either mode but reach the renderer only in scale-9 mode. Values set on a
// plain button therefore wait until setScale9Enabled(true) applies them.
void Button::setCapInsetsOf(CCNode* renderer, CCRect& stored, const CCRect& capInsets)
{
    stored = capInsets;
    if (_scale9Enabled)
        ir::setCapInsets(renderer, capInsets);
}

void Button::setCapInsetsNormalRenderer(const CCRect& capInsets)
{
    setCapInsetsOf(_normalRenderer, _capInsetsNormalRenderer, capInsets);
}

void Button::setCapInsetsPressedRenderer(const CCRect& capInsets)
{
    setCapInsetsOf(_pressedRenderer, _capInsetsPressedRenderer, capInsets);
}

void Button::setCapInsetsDisabledRenderer(const CCRect& capInsets)
{
    setCapInsetsOf(_disabledRenderer, _capInsetsDisabledRenderer, capInsets);
}

const CCRect& Button::getCapInsetNormalRenderer() { return _capInsetsNormalRenderer; }
const CCRect& Button::getCapInsetPressedRenderer() { return _capInsetsPressedRenderer; }
const CCRect& Button::getCapInsetDisabledRenderer() { return _capInsetsDisabledRenderer; }

void Button::setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }

// ---- press looks

void Button::showImages(bool normal, bool pressed, bool disabled)
{
    _normalRenderer->setVisible(normal);
    _pressedRenderer->setVisible(pressed);
    _disabledRenderer->setVisible(disabled);
}

// Undoes whichever change onPressStateChangedToPressed made: the zoom, the grey tint or the
// immediate enlargement. With a pressed image and zooming off, switching visibility is enough.
void Button::onPressStateChangedToNormal()
{
    showImages(true, false, false);
    if (_pressedTextureLoaded)
    {
        if (_pressedActionEnabled)
        {
            // Ends a zoom still running from the press, which would otherwise keep writing the
            // scale against the new action. The normal image shrinks back visibly, while the
            // pressed one is already hidden and can be reset at once.
            _normalRenderer->stopAllActions();
            _pressedRenderer->stopAllActions();
            _normalRenderer->runAction(CCScaleTo::create(kZoomDuration, _normalTextureScaleX, _normalTextureScaleY));
            _pressedRenderer->setScaleX(_pressedTextureScaleX);
            _pressedRenderer->setScaleY(_pressedTextureScaleY);
        }
    }
    else if (_scale9Enabled)
    {
        // Puts the widget's own colour back over the grey set by the press.
        updateTextureRGBA();
    }
    else
    {
        _normalRenderer->stopAllActions();
        _normalRenderer->setScaleX(_normalTextureScaleX);
        _normalRenderer->setScaleY(_normalTextureScaleY);
    }
}

void Button::onPressStateChangedToPressed()
{
    if (_pressedTextureLoaded)
    {
        showImages(false, true, false);
        if (_pressedActionEnabled)
        {
            const float zoomX = _pressedTextureScaleX + kZoomStep;
            const float zoomY = _pressedTextureScaleY + kZoomStep;
            _normalRenderer->stopAllActions();
            _pressedRenderer->stopAllActions();
            _pressedRenderer->runAction(CCScaleTo::create(kZoomDuration, zoomX, zoomY));
            // The hidden normal image takes the zoomed scale at once, so that on release it
            // appears at the size the pressed image had and shrinks from there. With both resting
            // scales at 1, the pressed image grows to 1.1 in 0.05 seconds, and after release the
            // normal one goes from 1.1 back to 1.
            _normalRenderer->setScaleX(zoomX);
            _normalRenderer->setScaleY(zoomY);
        }
        return;
    }
    // Without a pressed image the normal one stays visible and carries the press look itself, by
    // colour in scale-9 mode or by an immediate enlargement otherwise.
    showImages(true, true, false);
    if (_scale9Enabled)
    {
        _normalRenderer->setColor(kPressedGrey);
    }
    else
    {
        _normalRenderer->stopAllActions();
        _normalRenderer->setScaleX(_normalTextureScaleX + kZoomStep);
        _normalRenderer->setScaleY(_normalTextureScaleY + kZoomStep);
    }
}

void Button::onPressStateChangedToDisabled()
{
    showImages(false, false, true);
    _normalRenderer->setScaleX(_normalTextureScaleX);
    _normalRenderer->setScaleY(_normalTextureScaleY);
    _pressedRenderer->setScaleX(_pressedTextureScaleX);
    _pressedRenderer->setScaleY(_pressedTextureScaleY);
}

CCNode* Button::getVirtualRenderer()
{
    // Not being bright outranks the style. A highlighted button yields the pressed renderer even
    // when no pressed image was loaded.
    if (!_bright)
        return _disabledRenderer;
    switch (_brightStyle)
    {
    case BRIGHT_NORMAL:
        return _normalRenderer;
    case BRIGHT_HIGHLIGHT:
        return _pressedRenderer;
    default:
        return nullptr;
    }
}

// ---- anchor, flips, colours

void Button::setAnchorPoint(const CCPoint& pt)
{
    CCNode::setAnchorPoint(pt);
    // An anchor can be set before initRenderer; the node keeps it, and there are no renderers to
    // update yet. One test serves for all four, since they are created together.
    if (!_normalRenderer)
        return;
    _normalRenderer->setAnchorPoint(pt);
    _pressedRenderer->setAnchorPoint(pt);
    _disabledRenderer->setAnchorPoint(pt);
    // Positions are relative to the anchor, so this is the offset from it to the middle of the
    // widget. For a size of 100 by 40, anchor (0, 0) gives (50, 20), anchor (0.5, 0.5) gives (0,
    // 0) and anchor (1, 1) gives (-50, -20).
    _titleRenderer->setPosition(CCPoint(_size.width * (0.5f - pt.x), _size.height * (0.5f - pt.y)));
}

void Button::updateFlippedX()
{
    _titleRenderer->setFlipX(_flipX);
    ir::setFlipX(_normalRenderer, _flipX);
    ir::setFlipX(_pressedRenderer, _flipX);
    ir::setFlipX(_disabledRenderer, _flipX);
}

void Button::updateFlippedY()
{
    _titleRenderer->setFlipY(_flipY);
    ir::setFlipY(_normalRenderer, _flipY);
    ir::setFlipY(_pressedRenderer, _flipY);
    ir::setFlipY(_disabledRenderer, _flipY);
}

// Tints the images only; the title has its own colour through setTitleColor.
void Button::updateTextureColor()
{
    updateColorToRenderer(_normalRenderer);
    updateColorToRenderer(_pressedRenderer);
    updateColorToRenderer(_disabledRenderer);
}

void Button::updateTextureOpacity()
{
    updateOpacityToRenderer(_normalRenderer);
    updateOpacityToRenderer(_pressedRenderer);
    updateOpacityToRenderer(_disabledRenderer);
}

void Button::updateTextureRGBA()
{
    updateRGBAToRenderer(_normalRenderer);
    updateRGBAToRenderer(_pressedRenderer);
    updateRGBAToRenderer(_disabledRenderer);
}

// Differs from the widget's _size whenever the button is stretched to a size of its own.
const CCSize& Button::getContentSize() const { return _normalTextureSize; }

std::string Button::getDescription() const { return "Button"; }

// ---- title

void Button::setTitleText(const std::string& text) { _titleRenderer->setString(text.c_str()); }
const char* Button::getTitleText() const { return _titleRenderer->getString(); }

void Button::setTitleColor(const ccColor3B& color)
{
    _titleColor = color;
    // Changes the label's displayed colour, so the button keeps the chosen value itself for
    // getTitleColor and for cloning.
    _titleRenderer->updateDisplayedColor(color);
}

const ccColor3B& Button::getTitleColor() const { return _titleColor; }
void Button::setTitleFontSize(float size) { _titleRenderer->setFontSize(size); }
float Button::getTitleFontSize() const { return _titleRenderer->getFontSize(); }
void Button::setTitleFontName(const char* fontName) { _titleRenderer->setFontName(fontName); }
const char* Button::getTitleFontName() const { return _titleRenderer->getFontName(); }

// ---- cloning

Widget* Button::createCloneInstance() { return create(); }

// A model that is not a Button is ignored. Images the model never loaded have empty names, which
// loadImage rejects, so a fresh clone also keeps its pressed-image flag down.
void Button::copySpecialProperties(Widget* model)
{
    Button* other = dynamic_cast<Button*>(model);
    if (!other)
        return;
    // Copied first because setScale9Enabled passes it on when the mode changes. The mode in turn
    // comes before the images, so that they load into the right kind of renderer and are not
    // loaded only to be replaced.
    _prevIgnoreSize = other->_prevIgnoreSize;
    setScale9Enabled(other->_scale9Enabled);
    loadTextureNormal(other->_normalTextureFile.c_str(), other->_normalTexType);
    loadTexturePressed(other->_pressedTextureFile.c_str(), other->_pressedTexType);
    loadTextureDisabled(other->_disabledTextureFile.c_str(), other->_disabledTexType);
    setCapInsetsNormalRenderer(other->_capInsetsNormalRenderer);
    setCapInsetsPressedRenderer(other->_capInsetsPressedRenderer);
    setCapInsetsDisabledRenderer(other->_capInsetsDisabledRenderer);
    setTitleText(other->getTitleText());
    setTitleFontName(other->getTitleFontName());
    setTitleFontSize(other->getTitleFontSize());
    setTitleColor(other->getTitleColor());
    setPressedActionEnabled(other->_pressedActionEnabled);
}

}  // namespace ui
}  // namespace lantern
