/*
 * Shows one picture through a renderer node that is either a plain sprite or a nine-slice sprite.
 * Loading a texture records the picture's size and then refits the renderer, and a change of
 * widget size goes through the same fit. Switching the mode swaps the renderer node, so the
 * texture is loaded again from the remembered file name and type. The mode flag decides how the
 * renderer is cast and fitted, so it has to match the node in use.
 */
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageRenderer.h"
#include "sprite_nodes/CCSprite.h"

namespace lantern {
namespace ui {

namespace ir = imagerenderer;

ImageView::ImageView()
    : _scale9Enabled(false)
    , _prevIgnoreSize(true)
    , _capInsets(CCRectZero)
    , _imageRenderer(nullptr)
    , _imageTexType(UI_TEX_TYPE_LOCAL)
    , _imageTextureSize(_size)
{
}

ImageView::~ImageView() {}

ImageView* ImageView::create()
{
    return ccCreateIfInit<ImageView>([](ImageView* w) { return w->init(); });
}

CCObject* ImageView::createInstance() { return create(); }

void ImageView::initRenderer()
{
    _imageRenderer = ir::create(false);
    ir::attach(this, _imageRenderer, -1);
}

void ImageView::loadTexture(const char* fileName, TextureResType texType)
{
    // A failed load ends here, so the recorded size and the fit are not touched.
    if (!ir::load(_imageRenderer, fileName, texType, _textureFile, _imageTexType, &_capInsets))
        return;
    // Recorded before the fit, which copies it into the widget size when the size is ignored.
    _imageTextureSize = _imageRenderer->getContentSize();
    imageTextureScaleChangedWithSize();
    updateAnchorPoint();
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(_imageRenderer);
}

void ImageView::setTextureRect(const CCRect& rect)
{
    if (_scale9Enabled || !_imageRenderer)
        return;
    static_cast<CCSprite*>(_imageRenderer)->setTextureRect(rect);
}

void ImageView::setScale9Enabled(bool able)
{
    // Before init there is no renderer to switch.
    if (_scale9Enabled == able || !_imageRenderer)
        return;
    // The flag changes first because the reload below fits the new renderer by it; the insets go
    // last, once the nine-slice node is in place.
    _scale9Enabled = able;
    _imageRenderer = ir::replace(this, _imageRenderer, able, -1);
    loadTexture(_textureFile.c_str(), _imageTexType);
    ir::switchIgnoreSize(this, able, _prevIgnoreSize);
    setCapInsets(_capInsets);
}

bool ImageView::isScale9Enabled() { return _scale9Enabled; }

void ImageView::setCapInsets(const CCRect& capInsets)
{
    _capInsets = capInsets;
    if (_scale9Enabled)
        ir::setCapInsets(_imageRenderer, capInsets);
}

void ImageView::setAnchorPoint(const CCPoint& pt)
{
    CCNode::setAnchorPoint(pt);
    if (_imageRenderer)
        _imageRenderer->setAnchorPoint(pt);
}

const CCSize& ImageView::getContentSize() const { return _imageTextureSize; }

void ImageView::ignoreContentAdaptWithSize(bool ignore)
{
    if (!ir::acceptsIgnoreSize(_scale9Enabled, ignore))
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    // A refused combination returns before this, so the field keeps the last accepted choice for
    // setScale9Enabled to hand on.
    _prevIgnoreSize = ignore;
}

CCNode* ImageView::getVirtualRenderer() { return _imageRenderer; }

std::string ImageView::getDescription() const { return "ImageView"; }

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    imageTextureScaleChangedWithSize();
}

void ImageView::imageTextureScaleChangedWithSize()
{
    if (!_imageRenderer)
        return;
    if (_ignoreSize)
    {
        if (!_scale9Enabled)
        {
            _imageRenderer->setScale(1.0f);
            _size = _imageTextureSize;
        }
    }
    else if (_scale9Enabled)
    {
        ir::setPreferredSize(_imageRenderer, _size);
    }
    else
    {
        // Measured from the renderer's present size, not the recorded one: a 100x50 picture in a
        // 200x200 widget needs scales of 2 and 4.
        ir::scaleToSize(_imageRenderer, _size, _imageRenderer->getContentSize());
    }
}

void ImageView::updateTextureColor() { updateColorToRenderer(_imageRenderer); }
void ImageView::updateTextureOpacity() { updateOpacityToRenderer(_imageRenderer); }
void ImageView::updateTextureRGBA() { updateRGBAToRenderer(_imageRenderer); }
void ImageView::updateFlippedX() { ir::setFlipX(_imageRenderer, _flipX); }
void ImageView::updateFlippedY() { ir::setFlipY(_imageRenderer, _flipY); }

Widget* ImageView::createCloneInstance() { return create(); }

void ImageView::copySpecialProperties(Widget* model)
{
    ImageView* other = dynamic_cast<ImageView*>(model);
    if (!other)
        return;
    // Copied before the mode, since a mode switch hands this value on; the mode in turn precedes
    // the load so that the texture goes into the final renderer.
    _prevIgnoreSize = other->_prevIgnoreSize;
    setScale9Enabled(other->_scale9Enabled);
    loadTexture(other->_textureFile.c_str(), other->_imageTexType);
    setCapInsets(other->_capInsets);
}

}  // namespace ui
}  // namespace lantern
