#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILABEL_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILABEL_H

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "label_nodes/CCLabelTTF.h"

namespace lantern {
namespace ui {

/**
 * A text in a system font. With the size ignored the widget takes the size of the rendered
 * text; otherwise the text is laid out in the widget's box and scaled to fill it exactly.
 * Optionally the text grows while the widget is pressed.
 */
class Label : public Widget
{
public:
    Label();
    virtual ~Label();

    static Label* create();
    /** The creation function of the object factory. */
    static CCObject* createInstance();
    virtual bool init() override;

    void setText(const std::string& text);
    const char* getStringValue();
    /** The byte length of the text. */
    int getStringLength();
    void setFontSize(int size);
    int getFontSize();
    void setFontName(const std::string& name);
    const char* getFontName();
    void setTextAreaSize(const CCSize& size);
    CCSize getTextAreaSize();
    void setTextHorizontalAlignment(CCTextAlignment alignment);
    CCTextAlignment getTextHorizontalAlignment();
    void setTextVerticalAlignment(CCVerticalTextAlignment alignment);
    CCVerticalTextAlignment getTextVerticalAlignment();
    void setTouchScaleChangeEnabled(bool enabled);
    bool isTouchScaleChangeEnabled();

    virtual void setAnchorPoint(const CCPoint& point) override;
    virtual const CCSize& getContentSize() const override;
    virtual CCNode* getVirtualRenderer() override;
    virtual std::string getDescription() const override;

protected:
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

    void labelScaleChangedWithSize();

    bool _touchScaleChangeEnabled;
    float _normalScaleX;
    float _normalScaleY;
    std::string _fontName;
    int _fontSize;
    float _pressedScaleOffset;
    CCLabelTTF* _labelRenderer;  // weak: a renderer child (removeChild refuses it)
};

}  // namespace ui
}  // namespace lantern

#endif
