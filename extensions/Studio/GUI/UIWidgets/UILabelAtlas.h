#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILABELATLAS_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILABELATLAS_H

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/UIWidgets/UICCLabelAtlas.h"

namespace lantern {
namespace ui {

/** A text drawn with fixed-size glyph cells cut from one char-map image. */
class LabelAtlas : public Widget
{
public:
    LabelAtlas();
    virtual ~LabelAtlas();

    static LabelAtlas* create();
    /** The creation function of the object factory. */
    static CCObject* createInstance();

    /** Sets the text and the char map; only the first byte of the start string counts. A char
     *  map the renderer refuses leaves the widget as it was. */
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setStringValue(const std::string& value);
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

    void labelAtlasScaleChangedWithSize();

    UICCLabelAtlas* _labelAtlasRenderer;  // weak: a renderer child (removeChild refuses it)
    std::string _stringValue;
    std::string _charMapFile;
    int _itemWidth;
    int _itemHeight;
    std::string _startCharMap;
};

}  // namespace ui
}  // namespace lantern

#endif
