#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILOADINGBAR_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UILOADINGBAR_H

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {
namespace ui {

enum LoadingBarType
{
    LoadingBarTypeLeft = 0,  // fills from the left edge
    LoadingBarTypeRight = 1  // fills from the right edge
};

/**
 * A progress bar: one picture of which a percentage (0 to 100) shows, growing from the left
 * or the right edge. The plain bar is a sprite cut to the fraction; in scale-9 mode a
 * nine-slice sprite is stretched to the fraction of the bar length. The full bar is centred
 * on the widget's position.
 */
class LoadingBar : public Widget
{
public:
    LoadingBar();
    virtual ~LoadingBar();

    static LoadingBar* create();
    static CCObject* createInstance();

    void setDirection(LoadingBarType dir);
    LoadingBarType getDirection();
    void loadTexture(const char* texture, TextureResType texType = UI_TEX_TYPE_LOCAL);
    /** 0 to 100; other values are ignored. A percent set before the bar has a length shows at
     *  the next fit. */
    void setPercent(int percent);
    int getPercent();
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled();
    void setCapInsets(const CCRect& capInsets);

    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    /** The picture's size at its last load. */
    virtual const CCSize& getContentSize() const override;
    virtual CCNode* getVirtualRenderer() override;
    virtual std::string getDescription() const override;

    virtual void onSizeChanged() override;
    virtual void initRenderer() override;
    virtual void updateTextureColor() override;
    virtual void updateTextureOpacity() override;
    virtual void updateTextureRGBA() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

protected:
    void barRendererScaleChangedWithSize();
    void setScale9Scale();

    LoadingBarType _direction;
    int _percent;
    float _totalLength;
    CCNode* _barRenderer;  // weak: a renderer child (removeChild refuses it)
    TextureResType _barTexType;
    CCSize _barRendererTextureSize;
    bool _scale9Enabled;
    bool _prevIgnoreSize;
    CCRect _capInsets;
    std::string _textureFile;

private:
    /** Anchor and, in plain mode, the mirror for the direction. */
    void applyDirection();
    /** Places the full bar, centred on the widget's position. */
    void placeBar();
    /** Shows the stored percent on a bar with a length. */
    void showPercent();
};

}  // namespace ui
}  // namespace lantern

#endif
