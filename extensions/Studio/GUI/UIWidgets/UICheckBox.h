#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UICHECKBOX_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UICHECKBOX_H

#include <array>
#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {

class CCSprite;

namespace ui {

enum CheckBoxEventType
{
    CHECKBOX_STATE_EVENT_SELECTED = 0,
    CHECKBOX_STATE_EVENT_UNSELECTED = 1
};

typedef void (CCObject::*SEL_SelectedStateEvent)(CCObject*, CheckBoxEventType);
#define checkboxselectedeventselector(_SELECTOR) (::lantern::ui::SEL_SelectedStateEvent)(&_SELECTOR)

/**
 * A two-state box: a box image with a cross on top while selected, with separate box images
 * for the pressed and the disabled look and a disabled cross. A touch that starts and ends on
 * the box toggles it and tells the listener.
 */
class CheckBox : public Widget
{
public:
    CheckBox();
    virtual ~CheckBox();

    static CheckBox* create();
    static CCObject* createInstance();
    virtual bool init() override;

    void loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                      const char* backGroundDisabled, const char* frontCrossDisabled,
                      TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGround(const char* backGround, TextureResType type = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGroundSelected(const char* backGroundSelected, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureFrontCross(const char* cross, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGroundDisabled(const char* backGroundDisabled, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureFrontCrossDisabled(const char* frontCrossDisabled, TextureResType texType = UI_TEX_TYPE_LOCAL);

    /** Changes the look only; no event. */
    void setSelectedState(bool selected);
    bool getSelectedState();
    void addEventListenerCheckBox(CCObject* target, SEL_SelectedStateEvent selector);

    virtual void setAnchorPoint(const CCPoint& pt) override;
    /** The box image's content size. */
    virtual const CCSize& getContentSize() const override;
    /** Toggles the box when the touch ends with the focus. */
    virtual void onTouchEnded(CCTouch* touch, CCEvent* event) override;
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
    void selectedEvent();
    void unSelectedEvent();
    void backGroundTextureScaleChangedWithSize();
    void backGroundSelectedTextureScaleChangedWithSize();
    void frontCrossTextureScaleChangedWithSize();
    void backGroundDisabledTextureScaleChangedWithSize();
    void frontCrossDisabledTextureScaleChangedWithSize();

    CCSprite* _backGroundBoxRenderer;  // weak: a renderer child (removeChild refuses it)
    CCSprite* _backGroundSelectedBoxRenderer;  // weak: a renderer child (removeChild refuses it)
    CCSprite* _frontCrossRenderer;  // weak: a renderer child (removeChild refuses it)
    CCSprite* _backGroundBoxDisabledRenderer;  // weak: a renderer child (removeChild refuses it)
    CCSprite* _frontCrossDisabledRenderer;  // weak: a renderer child (removeChild refuses it)
    bool _isSelected;
    CCObject* _checkBoxEventListener;  // weak: a selector target, kept by whoever set it
    SEL_SelectedStateEvent _checkBoxEventSelector;
    TextureResType _backGroundTexType;
    TextureResType _backGroundSelectedTexType;
    TextureResType _frontCrossTexType;
    TextureResType _backGroundDisabledTexType;
    TextureResType _frontCrossDisabledTexType;
    std::string _backGroundFileName;
    std::string _backGroundSelectedFileName;
    std::string _frontCrossFileName;
    std::string _backGroundDisabledFileName;
    std::string _frontCrossDisabledFileName;

private:
    /** The five renderers: background, pressed background, cross, disabled background,
     *  disabled cross. */
    std::array<CCSprite*, 5> parts() const;
    /** Loads one renderer, refits it and gives it the widget's anchor, flips and colours. */
    void loadPart(CCSprite* renderer, const char* name, TextureResType type, std::string& file,
                  TextureResType& storedType, void (CheckBox::*refit)());
    void fit(CCSprite* renderer);
    /** Shows or hides the five renderers, in the order of parts(). */
    void show(bool background, bool pressed, bool cross, bool disabled, bool disabledCross);
    void fire(CheckBoxEventType type);
};

}  // namespace ui
}  // namespace lantern

#endif
