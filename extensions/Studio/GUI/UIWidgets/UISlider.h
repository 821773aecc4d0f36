#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UISLIDER_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UISLIDER_H

#include <array>
#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {

class CCSprite;

namespace ui {

enum SliderEventType
{
    SLIDER_PERCENTCHANGED = 0
};

typedef void (CCObject::*SEL_SlidPercentChangedEvent)(CCObject*, SliderEventType);
#define sliderpercentchangedselector(_SELECTOR) (::lantern::ui::SEL_SlidPercentChangedEvent)(&_SELECTOR)

/**
 * A horizontal slider: a bar, a progress image growing from the bar's left end and a ball with
 * normal, pressed and disabled looks. Its value is a percent from 0 to 100, set by dragging.
 * Bar and progress image can be nine-slice sprites (scale-9 mode); the ball is always plain.
 */
class Slider : public Widget
{
public:
    Slider();
    virtual ~Slider();

    static Slider* create();
    static CCObject* createInstance();
    virtual bool init() override;

    void loadBarTexture(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadProgressBarTexture(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                              TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadSlidBallTextureNormal(const char* normal, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadSlidBallTexturePressed(const char* pressed, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadSlidBallTextureDisabled(const char* disabled, TextureResType texType = UI_TEX_TYPE_LOCAL);

    void setScale9Enabled(bool able);
    bool isScale9Enabled();
    void setCapInsets(const CCRect& capInsets);
    void setCapInsetsBarRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetBarRenderer();
    void setCapInsetProgressBarRebderer(const CCRect& capInsets);
    const CCRect& getCapInsetProgressBarRebderer();

    /** Clamped to 0..100. */
    void setPercent(int percent);
    int getPercent();
    void addEventListenerSlider(CCObject* target, SEL_SlidPercentChangedEvent selector);

    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    virtual void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    /** The bar's content size. */
    virtual const CCSize& getContentSize() const override;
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
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

protected:
    /** The percent at node-space x along the bar; 0 on a bar without length. */
    float getPercentWithBallPos(float location);
    void percentChangedEvent();
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();

    CCNode* _barRenderer;  // weak: a renderer child (removeChild refuses it)
    CCNode* _progressBarRenderer;  // weak: a renderer child (removeChild refuses it)
    CCSize _progressBarTextureSize;
    CCOwned<CCSprite> _slidBallNormalRenderer{this};
    CCOwned<CCSprite> _slidBallPressedRenderer{this};
    CCOwned<CCSprite> _slidBallDisabledRenderer{this};
    CCNode* _slidBallRenderer;  // weak: a renderer child (removeChild refuses it)
    float _barLength;
    int _percent;
    bool _scale9Enabled;
    bool _prevIgnoreSize;
    std::string _barTextureFile;
    std::string _progressBarTextureFile;
    std::string _slidBallNormalTextureFile;
    std::string _slidBallPressedTextureFile;
    std::string _slidBallDisabledTextureFile;
    CCRect _capInsetsBarRenderer;
    CCRect _capInsetsProgressBarRenderer;
    CCObject* _sliderEventListener;  // weak: a selector target, kept by whoever set it
    SEL_SlidPercentChangedEvent _sliderEventSelector;
    TextureResType _barTexType;
    TextureResType _progressBarTexType;
    TextureResType _slidBallNormalTexType;
    TextureResType _slidBallPressedTexType;
    TextureResType _slidBallDisabledTexType;

private:
    /** What takes the widget's colour: bar, progress image, the three ball looks. */
    std::array<CCNode*, 5> coloured() const;
    /** Loads one ball look, always into a plain sprite. */
    void loadBall(CCSprite* ball, const char* name, TextureResType type, std::string& file,
                  TextureResType& storedType);
    void showBall(bool normal, bool pressed, bool disabled);
    /** The percent under a touch at that world point. */
    int percentAt(const CCPoint& world);
};

}  // namespace ui
}  // namespace lantern

#endif
