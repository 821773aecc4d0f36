#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UITEXTFIELD_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UITEXTFIELD_H

#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/UIWidgets/UICCTextField.h"

namespace lantern {
namespace ui {

enum TextFiledEventType
{
    TEXTFIELD_EVENT_ATTACH_WITH_IME = 0,
    TEXTFIELD_EVENT_DETACH_WITH_IME = 1,
    TEXTFIELD_EVENT_INSERT_TEXT = 2,
    TEXTFIELD_EVENT_DELETE_BACKWARD = 3
};

typedef void (CCObject::*SEL_TextFieldEvent)(CCObject*, TextFiledEventType);
#define textfieldeventselector(_SELECTOR) (::lantern::ui::SEL_TextFieldEvent)(&_SELECTOR)

/**
 * A single-line text input: it opens the keyboard when touched, can limit its input to a
 * number of characters and hide it behind a style character, and reports the keyboard's
 * requests to one listener in the frame after they happen.
 */
class TextField : public Widget
{
public:
    TextField();
    virtual ~TextField();

    static TextField* create();
    /** The creation function of the object factory. */
    static CCObject* createInstance();
    virtual bool init() override;
    virtual void onEnter() override;
    /** Turns the renderer's pending flags into events, once per frame. */
    virtual void update(float dt) override;

    void setTouchSize(const CCSize& size);
    CCSize getTouchSize();
    void setTouchAreaEnabled(bool enable);
    virtual bool hitTest(const CCPoint& pt) override;
    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event) override;

    /** Replaces the input, cut to the maximum length when it is enforced. */
    void setText(const std::string& text);
    /** The real input, never the style characters. */
    const char* getStringValue();
    void setPlaceHolder(const std::string& value);
    const char* getPlaceHolder();
    void setFontSize(int size);
    int getFontSize();
    void setFontName(const std::string& name);
    const char* getFontName();

    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled();
    void setMaxLength(int length);
    int getMaxLength();
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled();
    /** Null is ignored. */
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText();

    void attachWithIME();
    /** Gives the keyboard up if this field holds it. */
    virtual void didNotSelectSelf();

    bool getAttachWithIME();
    void setAttachWithIME(bool attach);
    bool getDetachWithIME();
    void setDetachWithIME(bool detach);
    bool getInsertText();
    void setInsertText(bool insertText);
    bool getDeleteBackward();
    void setDeleteBackward(bool deleteBackward);

    void addEventListenerTextField(CCObject* target, SEL_TextFieldEvent selector);

    void setTextAreaSize(const CCSize& size);
    void setTextHorizontalAlignment(CCTextAlignment alignment);
    void setTextVerticalAlignment(CCVerticalTextAlignment alignment);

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

    void attachWithIMEEvent();
    void detachWithIMEEvent();
    void insertTextEvent();
    void deleteBackwardEvent();
    void textfieldRendererScaleChangedWithSize();

    UICCTextField* _textFieldRenderer;  // weak: a renderer child (removeChild refuses it)
    float _touchWidth;
    float _touchHeight;
    bool _touchAreaEnabled;
    CCObject* _textFieldEventListener;  // weak: a selector target, kept by whoever set it
    SEL_TextFieldEvent _textFieldEventSelector;
    std::string _passwordStyleText;

private:
    void fire(TextFiledEventType type);
};

}  // namespace ui
}  // namespace lantern

#endif
