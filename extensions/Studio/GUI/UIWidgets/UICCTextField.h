#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UICCTEXTFIELD_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UICCTEXTFIELD_H

#include <string>

#include "text_input_node/CCTextFieldTTF.h"

namespace lantern {
namespace ui {

/**
 * The renderer of a text field: an editable label that is its own delegate. It keeps the input
 * within a maximum number of characters, shows one style character per input character in
 * password mode, and raises a pending flag for each keyboard request, which its widget turns
 * into events once per frame.
 */
class UICCTextField : public CCTextFieldTTF, public CCTextFieldDelegate
{
public:
    UICCTextField();
    virtual ~UICCTextField();

    static UICCTextField* create(const char* placeholder, const char* fontName, float fontSize);

    virtual void onEnter() override;
    /** Offered text, cut to the room the maximum length leaves (at character boundaries). */
    virtual void insertText(const char* text, int len) override;
    virtual void deleteBackward() override;

    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) override;
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) override;
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen) override;
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen) override;

    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled();
    void setMaxLength(int length);
    int getMaxLength();
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled();
    /** Takes a single printable ASCII character; anything else (and null) is ignored. */
    void setPasswordStyleText(const char* styleText);
    /** Shows one style character for each character of the text, at most the maximum length. */
    void setPasswordText(const char* text);

    void setAttachWithIME(bool attach);
    bool getAttachWithIME();
    void setDetachWithIME(bool detach);
    bool getDetachWithIME();
    void setInsertText(bool insert);
    bool getInsertText();
    void setDeleteBackward(bool deleteBackward);
    bool getDeleteBackward();

protected:
    bool _maxLengthEnabled;
    int _maxLength;
    bool _passwordEnabled;
    std::string _passwordStyleText;
    bool _attachWithIME;
    bool _detachWithIME;
    bool _insertText;
    bool _deleteBackward;
};

}  // namespace ui
}  // namespace lantern

#endif
