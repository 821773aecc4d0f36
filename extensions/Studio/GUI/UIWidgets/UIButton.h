#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIBUTTON_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIBUTTON_H

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {

class CCLabelTTF;

namespace ui {

/**
 * A push button: one image per press look (normal, pressed, disabled), each a plain or, in
 * scale-9 mode, a nine-slice sprite, and a text title on top. Pressing zooms the pressed image
 * when enabled; without a pressed image the normal one zooms (or, in scale-9 mode, turns grey).
 */
class Button : public Widget
{
public:
    Button();
    virtual ~Button();

    static Button* create();
    static CCObject* createInstance();
    virtual bool init() override;

    void loadTextures(const char* normal, const char* selected, const char* disabled,
                      TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureNormal(const char* normal, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTexturePressed(const char* selected, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureDisabled(const char* disabled, TextureResType texType = UI_TEX_TYPE_LOCAL);

    virtual void setScale9Enabled(bool able);
    bool isScale9Enabled();
    void setCapInsets(const CCRect& capInsets);
    void setCapInsetsNormalRenderer(const CCRect& capInsets);
    void setCapInsetsPressedRenderer(const CCRect& capInsets);
    void setCapInsetsDisabledRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetNormalRenderer();
    const CCRect& getCapInsetPressedRenderer();
    const CCRect& getCapInsetDisabledRenderer();
    void setPressedActionEnabled(bool enabled);

    void setTitleText(const std::string& text);
    const char* getTitleText() const;
    void setTitleColor(const ccColor3B& color);
    const ccColor3B& getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const char* fontName);
    const char* getTitleFontName() const;

    /** Also keeps the title at the middle of the widget rectangle. */
    virtual void setAnchorPoint(const CCPoint& pt) override;
    /** The normal image's size at its last load. */
    virtual const CCSize& getContentSize() const override;
    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    /** The image of the current look; null in BRIGHT_NONE. */
    virtual CCNode* getVirtualRenderer() override;
    virtual std::string getDescription() const override;

    virtual void onSizeChanged() override;
    virtual void initRenderer() override;
    virtual void onPressStateChangedToNormal() override;
    virtual void onPressStateChangedToPressed() override;
    virtual void onPressStateChangedToDisabled() override;
    virtual void updateTextureColor() override;
    virtual void updateTextureOpacity() override;
    virtual void updateTextureRGBA() override;
    virtual void updateFlippedX() override;
    virtual void updateFlippedY() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

protected:
    void normalTextureScaleChangedWithSize();
    void pressedTextureScaleChangedWithSize();
    void disabledTextureScaleChangedWithSize();

    CCNode* _normalRenderer;  // weak: a renderer child (removeChild refuses it)
    CCNode* _pressedRenderer;  // weak: a renderer child (removeChild refuses it)
    CCNode* _disabledRenderer;  // weak: a renderer child (removeChild refuses it)
    CCLabelTTF* _titleRenderer;  // weak: a renderer child (removeChild refuses it)
    std::string _normalTextureFile;
    std::string _pressedTextureFile;
    std::string _disabledTextureFile;
    bool _prevIgnoreSize;
    bool _scale9Enabled;
    CCRect _capInsetsNormalRenderer;
    CCRect _capInsetsPressedRenderer;
    CCRect _capInsetsDisabledRenderer;
    TextureResType _normalTexType;
    TextureResType _pressedTexType;
    TextureResType _disabledTexType;
    CCSize _normalTextureSize;
    CCSize _pressedTextureSize;
    CCSize _disabledTextureSize;
    bool _pressedActionEnabled;
    ccColor3B _titleColor;
    float _normalTextureScaleX;
    float _normalTextureScaleY;
    float _pressedTextureScaleX;
    float _pressedTextureScaleY;
    bool _pressedTextureLoaded;

private:
    /** Loads one image, refits it and gives it the widget's anchor, flips and colours; false
     *  for an empty name. */
    bool loadImage(CCNode*& renderer, const char* name, TextureResType type, std::string& file,
                   TextureResType& storedType, const CCRect& insets, CCSize& textureSize, void (Button::*refit)());
    /** Fits one image to the widget size; the stored scales, when given, follow. */
    void fitImage(CCNode* renderer, const CCSize& textureSize, float* scaleX, float* scaleY);
    void setCapInsetsOf(CCNode* renderer, CCRect& stored, const CCRect& capInsets);
    /** The three images in the order normal, pressed, disabled. */
    void showImages(bool normal, bool pressed, bool disabled);
};

}  // namespace ui
}  // namespace lantern

#endif
