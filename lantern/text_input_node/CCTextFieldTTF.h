/*
 * Declares an editable label and the delegate that can veto its actions. The field is both a
 * label, which draws it, and an input method delegate, which feeds it, so it is registered for
 * input for as long as it exists. Its text operations work on the stored input, while the
 * inherited label string holds what is shown.
 */
#ifndef LANTERN_TEXT_INPUT_NODE_CCTEXTFIELDTTF_H
#define LANTERN_TEXT_INPUT_NODE_CCTEXTFIELDTTF_H

#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "text_input_node/CCIMEDelegate.h"

NS_CC_BEGIN

class CCTextFieldTTF;

/** Questions a text field asks before acting; true refuses. */
class CCTextFieldDelegate
{
public:
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) { (void)sender; return false; }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) { (void)sender; return false; }
    // Asked before text is appended, and again with "\n" when a newline ends the input. True
    // leaves the text unchanged, or the field attached in the newline case.
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen)
    {
        (void)sender; (void)text; (void)nLen;
        return false;
    }
    // delText holds the nLen bytes of the character about to go; it points into the field's text
    // and must be copied to be kept.
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen)
    {
        (void)sender; (void)delText; (void)nLen;
        return false;
    }
    // True means the delegate has taken over drawing, and the field then draws nothing itself.
    virtual bool onDraw(CCTextFieldTTF* sender) { (void)sender; return false; }

protected:
    // Protected and not virtual, so a field can never delete its delegate through this type.
    ~CCTextFieldDelegate() {}
};

/** A one-line editable system-font label fed by the input method, with a placeholder. */
class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate
{
public:
    CCTextFieldTTF();
    virtual ~CCTextFieldTTF();

    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                    CCTextAlignment alignment, const char* fontName, float fontSize);
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                             const char* fontName, float fontSize);

    virtual bool attachWithIME() override;
    virtual bool detachWithIME() override;

    virtual CCTextFieldDelegate* getDelegate() { return m_pDelegate; }
    virtual void setDelegate(CCTextFieldDelegate* delegate) { m_pDelegate = delegate; }
    virtual int getCharCount() { return m_nCharCount; }
    virtual const ccColor3B& getColorSpaceHolder() { return m_ColorSpaceHolder; }
    virtual void setColorSpaceHolder(const ccColor3B& color) { m_ColorSpaceHolder = color; }
    virtual void setPlaceHolder(const char* text);
    virtual const char* getPlaceHolder(void) { return m_pPlaceHolder->c_str(); }
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() { return m_bSecureTextEntry; }

    virtual void setString(const char* text) override;
    // Returns the typed text even while bullets or the placeholder are displayed.
    virtual const char* getString(void) override;
    virtual void draw() override;

protected:
    virtual bool canAttachWithIME() override;
    virtual bool canDetachWithIME() override;
    virtual void insertText(const char* text, int len) override;
    virtual void deleteBackward() override;
    virtual const char* getContentText() override;

    CCTextFieldDelegate* m_pDelegate;  // weak: a native delegate, which clears it before it ends
    // Characters, not bytes, of the typed text; 0 while the placeholder shows.
    int m_nCharCount;
    // Owned. The pointer from getString leads into it and is good only until the text changes.
    std::string* m_pInputText;
    std::string* m_pPlaceHolder;
    // Colour used to draw the placeholder, mid-grey at first.
    ccColor3B m_ColorSpaceHolder;
    bool m_bSecureTextEntry;
};

NS_CC_END

#endif
