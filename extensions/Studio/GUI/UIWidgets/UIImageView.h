#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIIMAGEVIEW_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIIMAGEVIEW_H

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {
namespace ui {

/**
 * One picture from an image file or a sprite frame, drawn as a plain sprite scaled to the
 * widget size (optionally cut to a texture rectangle) or, in scale-9 mode, as a nine-slice
 * sprite stretched to it around cap insets.
 */
class ImageView : public Widget
{
public:
    ImageView();
    virtual ~ImageView();

    static ImageView* create();
    static CCObject* createInstance();

    void loadTexture(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    /** Plain mode only: shows that part of the texture; the next fit uses its size. */
    void setTextureRect(const CCRect& rect);
    void setScale9Enabled(bool able);
    bool isScale9Enabled();
    /** Stored; handed to the renderer only in scale-9 mode. */
    void setCapInsets(const CCRect& capInsets);

    virtual void setAnchorPoint(const CCPoint& pt) override;
    /** The picture's size at its last load. */
    virtual const CCSize& getContentSize() const override;
    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    virtual CCNode* getVirtualRenderer() override;
    virtual std::string getDescription() const override;

    virtual void onSizeChanged() override;
    virtual void initRenderer() override;
    virtual void updateTextureColor() override;
    virtual void updateTextureOpacity() override;
    virtual void updateTextureRGBA() override;
    virtual void updateFlippedX() override;
    virtual void updateFlippedY() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

protected:
    void imageTextureScaleChangedWithSize();

    bool _scale9Enabled;
    bool _prevIgnoreSize;
    CCRect _capInsets;
    CCNode* _imageRenderer;  // weak: a renderer child (removeChild refuses it)
    std::string _textureFile;
    TextureResType _imageTexType;
    CCSize _imageTextureSize;
};

}  // namespace ui
}  // namespace lantern

#endif
