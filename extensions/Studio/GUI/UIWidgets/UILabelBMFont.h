#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILABELBMFONT_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILABELBMFONT_H

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "label_nodes/CCLabelBMFont.h"

namespace lantern {
namespace ui {

/**
 * A text drawn with a bitmap font. The text is kept by the widget and reaches the renderer
 * once a font is loaded; every font load builds a new renderer.
 */
class LabelBMFont : public Widget
{
public:
    LabelBMFont();
    virtual ~LabelBMFont();

    static LabelBMFont* create();
    /** The creation function of the object factory. */
    static CCObject* createInstance();

    /** Loads the font into a new renderer; null and empty names are ignored, and a font that
     *  cannot be loaded keeps the renderer there was. */
    void setFntFile(const char* fileName);
    /** Null is ignored. */
    void setText(const char* value);
    const char* getStringValue();

    virtual void setAnchorPoint(const CCPoint& point) override;
    virtual const CCSize& getContentSize() const override;
    virtual CCNode* getVirtualRenderer() override;
    virtual std::string getDescription() const override;

protected:
    virtual void onSizeChanged() override;
    virtual void initRenderer() override;
    virtual void updateTextureColor() override;
    virtual void updateTextureOpacity() override;
    virtual void updateTextureRGBA() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    void labelBMFontScaleChangedWithSize();

    CCLabelBMFont* _labelBMFontRenderer;  // weak: a renderer child (removeChild refuses it)
    bool _fntFileLoaded;
    std::string _fntFile;
    std::string _stringValue;
};

}  // namespace ui
}  // namespace lantern

#endif
