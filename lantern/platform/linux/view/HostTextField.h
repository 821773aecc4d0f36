#ifndef LANTERN_PLATFORM_LINUX_VIEW_HOSTTEXTFIELD_H
#define LANTERN_PLATFORM_LINUX_VIEW_HOSTTEXTFIELD_H

#include <functional>
#include <string>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/linux/HostFont.h"

NS_CC_BEGIN

class EAGLView;
class HostTextField;

/** A range of a field's text in UTF-16 units, as the field counts its length. */
struct HostTextRange
{
    int location;
    int length;
};

/** What a field asks before it changes its editing state or its text. Every answer defaults
 *  to yes. */
class HostTextFieldDelegate
{
public:
    virtual ~HostTextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(HostTextField* field);
    virtual bool textFieldShouldEndEditing(HostTextField* field);
    virtual bool shouldChangeCharactersInRange(HostTextField* field, const HostTextRange& range,
                                               const std::string& replacement);
    virtual bool textFieldShouldReturn(HostTextField* field);
};

/**
 * The host's single-line text field: a frame in the GL view's points (origin top-left), the
 * text and placeholder in UTF-8, a font, colours and the keyboard settings as plain values.
 * Its text and preedit are kept well-formed: an ill-formed sequence given becomes U+FFFD.
 * The host draws no pixels for it: whoever shows it reads its state, and is told through the
 * display hook whenever something visible changes.
 *
 * While it is a subview of the GL view it can become first responder; it then takes the
 * keyboard and receives typed text, the input method's preedit, backspace and return. The
 * caret stays at the end of the text.
 */
class HostTextField
{
public:
    explicit HostTextField(const CCRect& frame);
    virtual ~HostTextField();
    HostTextField(const HostTextField&) = delete;
    HostTextField& operator=(const HostTextField&) = delete;

    /** The class name the GL view looks fields up by. */
    virtual const char* className() const { return "HostTextField"; }

    const CCRect& frame() const { return m_frame; }
    void setFrame(const CCRect& frame);
    CCRect bounds() const { return CCRect(0, 0, m_frame.size.width, m_frame.size.height); }
    /** Where the text is laid out, in the field's own points. */
    virtual CCRect textRectForBounds(const CCRect& bounds) const { return bounds; }
    virtual CCRect editingRectForBounds(const CCRect& bounds) const { return textRectForBounds(bounds); }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder);
    const host::HostFont& font() const { return m_font; }
    void setFont(const host::HostFont& font);
    const ccColor4F& textColor() const { return m_textColor; }
    void setTextColor(const ccColor4F& colour);
    const ccColor4F& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const ccColor4F& colour) { m_backgroundColor = colour; }
    int contentVerticalAlignment() const { return m_contentVerticalAlignment; }
    void setContentVerticalAlignment(int alignment) { m_contentVerticalAlignment = alignment; }
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }

    int keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int type) { m_keyboardType = type; }
    bool isSecureTextEntry() const { return m_secureTextEntry; }
    void setSecureTextEntry(bool secure);
    int autocorrectionType() const { return m_autocorrectionType; }
    void setAutocorrectionType(int type) { m_autocorrectionType = type; }
    int autocapitalizationType() const { return m_autocapitalizationType; }
    void setAutocapitalizationType(int type) { m_autocapitalizationType = type; }
    int returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(int type) { m_returnKeyType = type; }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    HostTextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(HostTextFieldDelegate* delegate) { m_delegate = delegate; }
    /** Runs after every change of the text made by typing or deleting. */
    void setEditingChangedAction(std::function<void(HostTextField*)> action) { m_editingChanged = std::move(action); }
    /** Runs after every change of what the field shows. */
    void setDisplayHook(std::function<void(HostTextField*)> hook) { m_displayHook = std::move(hook); }

    EAGLView* superview() const { return m_superview; }
    /** Called by the view when it adds or removes the field. */
    void setSuperview(EAGLView* view) { m_superview = view; }
    /** Leaves the view, resigning first responder first. */
    void removeFromSuperview();
    /** The view is going away: no view and no keyboard, without asking the delegate. */
    void detachFromView();

    bool isFirstResponder() const { return m_firstResponder; }
    /** Takes the keyboard when the field is in a view and its delegate agrees. */
    bool becomeFirstResponder();
    /** Gives the keyboard back when the delegate agrees; true when the field no longer has it. */
    bool resignFirstResponder();

    // Input while first responder; ignored otherwise.
    /** Commits text at the end (the preedit is dropped); refused when the delegate says no. */
    void insertText(const std::string& text);
    /** The input method's uncommitted text, shown after the text; empty ends it. */
    void setMarkedText(const std::string& text);
    const std::string& markedText() const { return m_markedText; }
    /** What the field shows: its text (a dot per character when secure) and the preedit. */
    std::string displayText() const;
    /** Deletes the last character. */
    void deleteBackward();
    /** The return key. */
    void pressReturn();

    /** The text's length in UTF-16 units (an ill-formed sequence counts as one U+FFFD). */
    static int utf16Length(const std::string& text);
    /** utf16Length of the field's own text. */
    int textUnits() const { return m_textUnits; }

private:
    void displayChanged();
    bool changeText(const HostTextRange& range, size_t byteStart, const std::string& replacement);

    CCRect m_frame;
    std::string m_text;
    int m_textUnits = 0;
    std::string m_placeholder;
    std::string m_markedText;
    host::HostFont m_font;
    ccColor4F m_textColor{0, 0, 0, 1};
    ccColor4F m_backgroundColor{1, 1, 1, 1};
    int m_contentVerticalAlignment = 0;
    int m_borderStyle = 0;
    int m_keyboardType = 0;
    bool m_secureTextEntry = false;
    int m_autocorrectionType = 0;
    int m_autocapitalizationType = 0;
    int m_returnKeyType = 0;
    bool m_hidden = false;
    bool m_firstResponder = false;
    HostTextFieldDelegate* m_delegate = nullptr;
    EAGLView* m_superview = nullptr;
    std::function<void(HostTextField*)> m_editingChanged;
    std::function<void(HostTextField*)> m_displayHook;
};

NS_CC_END

#endif
