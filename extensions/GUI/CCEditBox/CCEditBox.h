#ifndef LANTERN_EXTENSIONS_GUI_CCEDITBOX_CCEDITBOX_H
#define LANTERN_EXTENSIONS_GUI_CCEDITBOX_CCEDITBOX_H

#include <string>

#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "text_input_node/CCIMEDelegate.h"

namespace lantern {
namespace extension {

class CCEditBoxImpl;
class CCScale9Sprite;

enum KeyboardReturnType
{
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone,
    kKeyboardReturnTypeSend,
    kKeyboardReturnTypeSearch,
    kKeyboardReturnTypeGo
};

/** The kind of text the keyboard is laid out for. */
enum EditBoxInputMode
{
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr,
    kEditBoxInputModeNumeric,
    kEditBoxInputModePhoneNumber,
    kEditBoxInputModeUrl,
    kEditBoxInputModeDecimal,
    kEditBoxInputModeSingleLine
};

/** How the text is entered and shown; one value at a time, not a mask. */
enum EditBoxInputFlag
{
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive,
    kEditBoxInputFlagInitialCapsWord,
    kEditBoxInputFlagInitialCapsSentence,
    kEditBoxInputFlagInitialCapsAllCharacters
};

/**
 * A single-line text input shown as a push button over a nine-slice background. Touch up
 * inside opens the keyboard over the platform's text field; while not editing, engine labels
 * inside the box show the text or the placeholder.
 *
 * The box keeps every setting it is given and hands it on to the platform implementation when
 * the setter runs (a new implementation gets none of them). As an IME delegate it hears every
 * keyboard show and hide and asks the implementation to move the GL view up by the height the
 * keyboard covers, and back. Scripts get "began", "changed", the return event ("returnDone",
 * "returnSend", "returnSearch", "returnGo" or "return") and "ended" through one handler.
 */
class CCEditBox : public CCControlButton, public CCIMEDelegate
{
public:
    CCEditBox(void);
    virtual ~CCEditBox(void);

    /** Any background may be null; a null normal one becomes a transparent sprite. The pressed
     *  background is set for the highlighted state, the disabled one for the disabled state. */
    static CCEditBox* create(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg,
                             CCScale9Sprite* pPressed9SpriteBg = nullptr,
                             CCScale9Sprite* pDisabled9SpriteBg = nullptr);
    bool initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg);

    /** Releases the old handler id, then keeps this one. */
    void registerScriptEditBoxHandler(int handler);
    void unregisterScriptEditBoxHandler(void);
    int getScriptEditBoxHandler(void) { return m_nScriptEditBoxHandler; }

    /** Null is ignored. */
    void setText(const char* pText);
    /** The platform field's text; never null. */
    const char* getText(void);

    /** A null name is kept as an empty one and not handed on. */
    void setFont(const char* pFontName, int fontSize);
    /** Handed on only once a font size is set. */
    void setFontName(const char* pFontName);
    /** Handed on only once a font name is set. */
    void setFontSize(int fontSize);
    void setFontColor(const ccColor3B& color);
    void setPlaceholderFont(const char* pFontName, int fontSize);
    void setPlaceholderFontName(const char* pFontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const ccColor3B& color);
    /** Null is ignored. */
    void setPlaceHolder(const char* pText);
    const char* getPlaceHolder(void);
    void setInputMode(EditBoxInputMode inputMode);
    /** Negative: no limit. */
    void setMaxLength(int maxLength);
    int getMaxLength();
    void setInputFlag(EditBoxInputFlag inputFlag);
    void setReturnType(KeyboardReturnType returnType);
    KeyboardReturnType getReturnType() { return m_eKeyboardReturnType; }

    using CCControlButton::setPosition;
    virtual void setPosition(const CCPoint& pos) override;
    virtual void setVisible(bool visible) override;
    virtual void setContentSize(const CCSize& size) override;
    virtual void setAnchorPoint(const CCPoint& anchorPoint) override;
    virtual void visit(void) override;
    virtual void onEnter(void) override;
    /** Closes the keyboard. */
    virtual void onExit(void) override;

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override;
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override;
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override;
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override;

    /** Opens the keyboard; bound to the box's own touch up inside. */
    void touchDownAction(CCObject* sender, unsigned int controlEvent);

protected:
    /** A 10 x 10 fully transparent background. */
    static CCScale9Sprite* newTransParentSprite();

    CCEditBoxImpl* m_pEditBoxImpl;  // owning
    EditBoxInputMode m_eEditBoxInputMode;
    EditBoxInputFlag m_eEditBoxInputFlag;
    KeyboardReturnType m_eKeyboardReturnType;
    std::string m_strText;
    std::string m_strPlaceHolder;
    std::string m_strFontName;
    std::string m_strPlaceholderFontName;
    int m_nFontSize;
    int m_nPlaceholderFontSize;
    ccColor3B m_colText;
    ccColor3B m_colPlaceHolder;
    int m_nMaxLength;
    /** How far the view was last asked to move up for this box. */
    float m_fAdjustHeight;
    int m_nScriptEditBoxHandler;
};

}  // namespace extension
}  // namespace lantern

#endif
