/*
 * Shows a percentage as a bar that fills from the left or the right. A plain sprite is cut to part
 * of its texture width, while a nine-slice sprite is given a smaller preferred width. A load or
 * size change first settles the full length, then places the bar and shows the stored percent,
 * because both steps depend on that length. Anchor and position are chosen from the direction so
 * that the starting edge stays put as the percent changes.
 */
#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageRenderer.h"
#include "sprite_nodes/CCSprite.h"

namespace lantern {
namespace ui {

namespace ir = imagerenderer;

LoadingBar::LoadingBar()
    : _direction(LoadingBarTypeLeft)
    , _percent(100)
    , _totalLength(0)
    , _barRenderer(nullptr)
    , _barTexType(UI_TEX_TYPE_LOCAL)
    , _barRendererTextureSize(CCSizeZero)
    , _scale9Enabled(false)
    , _prevIgnoreSize(true)
    , _capInsets(CCRectZero)
{
}

LoadingBar::~LoadingBar() {}

LoadingBar* LoadingBar::create()
{
    return ccCreateIfInit<LoadingBar>([](LoadingBar* w) { return w->init(); });
}

CCObject* LoadingBar::createInstance() { return create(); }

void LoadingBar::initRenderer()
{
    _barRenderer = ir::create(false);
    ir::attach(this, _barRenderer, -1);
    // Matches the left direction set by the constructor; setDirection returns early for that value
    // and would not set the anchor.
    _barRenderer->setAnchorPoint(CCPoint(0, 0.5f));
}

void LoadingBar::setDirection(LoadingBarType dir)
{
    if (_direction == dir)
        return;
    _direction = dir;
    // Anchor and position must change together, or the bar would hang from the wrong edge.
    applyDirection();
    placeBar();
}

LoadingBarType LoadingBar::getDirection() { return _direction; }

// A bar made without init has no renderer: the steps that place or cut it do nothing.

void LoadingBar::applyDirection()
{
    if (!_barRenderer)
        return;
    CCSprite* sprite = _scale9Enabled ? nullptr : dynamic_cast<CCSprite*>(_barRenderer);
    switch (_direction)
    {
    case LoadingBarTypeLeft:
        _barRenderer->setAnchorPoint(CCPoint(0, 0.5f));
        if (sprite)
            sprite->setFlipX(false);
        break;
    case LoadingBarTypeRight:
        // A plain sprite is mirrored as well, so the picture's left end sits at the right edge,
        // where the fill starts.
        _barRenderer->setAnchorPoint(CCPoint(1, 0.5f));
        if (sprite)
            sprite->setFlipX(true);
        break;
    default:
        break;
    }
}

void LoadingBar::placeBar()
{
    if (!_barRenderer)
        return;
    switch (_direction)
    {
    case LoadingBarTypeLeft:
        // With a length of 200 the left edge lies at -100; a nine-slice bar at 25 percent then
        // covers -100 to -50, or 50 to 100 when filling from the right.
        _barRenderer->setPosition(CCPoint(-_totalLength * 0.5f, 0));
        break;
    case LoadingBarTypeRight:
        _barRenderer->setPosition(CCPoint(_totalLength * 0.5f, 0));
        break;
    default:
        break;
    }
}

void LoadingBar::loadTexture(const char* texture, TextureResType texType)
{
    if (!ir::load(_barRenderer, texture, texType, _textureFile, _barTexType, _scale9Enabled ? &_capInsets : nullptr))
        return;
    updateRGBAToRenderer(_barRenderer);
    // Read before the fit below, which may cut the sprite; the percent is later taken from this
    // full width.
    _barRendererTextureSize = _barRenderer->getContentSize();
    applyDirection();
    barRendererScaleChangedWithSize();
}

void LoadingBar::barRendererScaleChangedWithSize()
{
    if (!_barRenderer)
        return;
    if (!_ignoreSize)
    {
        // A plain 150x20 picture in a 300x20 widget gets scales 2 and 1; at 50 percent it is cut
        // to 75 and drawn 150 wide. The full picture size is used for the scale because the sprite
        // may already be cut.
        _totalLength = _size.width;
        if (_scale9Enabled)
            setScale9Scale();
        else if (!ir::scaleToSize(_barRenderer, _size, _barRendererTextureSize))
            return;
    }
    else if (!_scale9Enabled)
    {
        _totalLength = _barRendererTextureSize.width;
        _barRenderer->setScale(1.0f);
        _size = _barRendererTextureSize;
    }
    placeBar();
    // A new picture or length shows the stored percent, also one set before there was a length.
    showPercent();
}

void LoadingBar::setScale9Scale()
{
    // The float divisor matters: 35 / 100 in integers would be 0, whereas this gives 70 for a
    // length of 200.
    const float width = _percent / 100.0f * _totalLength;
    ir::setPreferredSize(_barRenderer, CCSize(width, _size.height));
}

void LoadingBar::setPercent(int percent)
{
    // Values out of range are dropped, not clamped: after 40, a call with 120 leaves 40.
    if (percent < 0 || percent > 100)
        return;
    _percent = percent;
    showPercent();
}

void LoadingBar::showPercent()
{
    if (_totalLength <= 0 || !_barRenderer)
        return;
    if (_scale9Enabled)
    {
        setScale9Scale();
        return;
    }
    const float fraction = _percent / 100.0f;
    ir::cutWidth(static_cast<CCSprite*>(_barRenderer), _barRendererTextureSize.width * fraction);
}

int LoadingBar::getPercent() { return _percent; }

void LoadingBar::setScale9Enabled(bool enabled)
{
    if (_scale9Enabled == enabled || !_barRenderer)
        return;
    // Set before the reload, which picks the cap insets and the way of fitting by this flag.
    _scale9Enabled = enabled;
    _barRenderer = ir::replace(this, _barRenderer, enabled, -1);
    loadTexture(_textureFile.c_str(), _barTexType);
    ir::switchIgnoreSize(this, enabled, _prevIgnoreSize);
    setCapInsets(_capInsets);
    setPercent(_percent);
}

bool LoadingBar::isScale9Enabled() { return _scale9Enabled; }

void LoadingBar::setCapInsets(const CCRect& capInsets)
{
    _capInsets = capInsets;
    if (_scale9Enabled)
        ir::setCapInsets(_barRenderer, capInsets);
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore)
{
    if (!ir::acceptsIgnoreSize(_scale9Enabled, ignore))
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

const CCSize& LoadingBar::getContentSize() const { return _barRendererTextureSize; }
CCNode* LoadingBar::getVirtualRenderer() { return _barRenderer; }
std::string LoadingBar::getDescription() const { return "LoadingBar"; }

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
}

void LoadingBar::updateTextureColor() { updateColorToRenderer(_barRenderer); }
void LoadingBar::updateTextureOpacity() { updateOpacityToRenderer(_barRenderer); }
void LoadingBar::updateTextureRGBA() { updateRGBAToRenderer(_barRenderer); }

Widget* LoadingBar::createCloneInstance() { return create(); }

void LoadingBar::copySpecialProperties(Widget* model)
{
    LoadingBar* other = dynamic_cast<LoadingBar*>(model);
    if (!other)
        return;
    // Set before the mode switch, which passes it on; the mode is then settled before the texture
    // is loaded, so the load fills the final renderer.
    _prevIgnoreSize = other->_prevIgnoreSize;
    setScale9Enabled(other->_scale9Enabled);
    loadTexture(other->_textureFile.c_str(), other->_barTexType);
    setCapInsets(other->_capInsets);
    setPercent(other->_percent);
    setDirection(other->_direction);
}

}  // namespace ui
}  // namespace lantern
