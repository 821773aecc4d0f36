/*
 * Holds the text of a single-line field and edits it only at its end, keeping the UTF-8 bytes and
 * their UTF-16 length in step. Typing and backspace both end in changeText, which asks the
 * delegate, replaces the tail, then runs the display hook and the editing action. The preedit
 * lives apart from the text and reaches neither the delegate nor the editing action. The keyboard
 * is taken and given back together with the view, which is told of each change once the field's
 * own flag is set.
 */
#include "platform/linux/view/HostTextField.h"

#include "platform/linux/view/EAGLView.h"
#include "support/ConvertUTF/ConvertUTF.h"
#include "support/ccUTF8.h"

NS_CC_BEGIN

namespace {

// The field's texts are well-formed UTF-8 (see setText): a character starts at every byte
// that is not a continuation byte.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Steps back over continuation bytes to the last lead byte; 0 for an empty string. For "a" plus a
// two-byte character (3 bytes), byte 2 is a continuation and byte 1 a start, so the result is 1.
size_t lastCharacterStart(const std::string& s)
{
    size_t i = s.size();
    while (i > 0 && !startsCharacter(s[--i]))
    {
    }
    return i;
}

bool sameColour(const ccColor4F& a, const ccColor4F& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool HostTextFieldDelegate::textFieldShouldBeginEditing(HostTextField*)
{
    return true;
}

bool HostTextFieldDelegate::textFieldShouldEndEditing(HostTextField*)
{
    return true;
}

bool HostTextFieldDelegate::shouldChangeCharactersInRange(HostTextField*, const HostTextRange&, const std::string&)
{
    return true;
}

bool HostTextFieldDelegate::textFieldShouldReturn(HostTextField*)
{
    return true;
}

HostTextField::HostTextField(const CCRect& frame) : m_frame(frame)
{
}

HostTextField::~HostTextField()
{
    // Whoever owns the field has said goodbye to its delegate by now: leave without asking.
    m_delegate = nullptr;
    removeFromSuperview();
}

int HostTextField::utf16Length(const std::string& text)
{
    int units = 0;
    const UTF8* p = reinterpret_cast<const UTF8*>(text.data());
    const UTF8* end = p + text.size();
    while (p < end)
    {
        // Code points above U+FFFF take a surrogate pair, hence 2 units. The decoder moves p
        // forward, which is what ends the loop.
        units += decodeUTF8Lenient(&p, end) > 0xFFFF ? 2 : 1;
    }
    return units;
}

std::string HostTextField::displayText() const
{
    if (!m_secureTextEntry) {
        return m_text + m_markedText;
    }
    std::string dots;
    for (char c : m_text)
    {
        if (startsCharacter(c))
        {
            dots += "\xe2\x97\x8f";
        }
    }
    return dots + m_markedText;
}

void HostTextField::setFrame(const CCRect& frame)
{
    if (!m_frame.equals(frame)) {
        m_frame = frame;
        displayChanged();
    }
}

void HostTextField::setText(const std::string& text)
{
    // Text set by the program replaces the preedit too, and neither asks the delegate nor runs the
    // editing action.
    m_markedText.clear();
    m_text = cc_utf8_sanitized(text);
    m_textUnits = utf16Length(m_text);
    displayChanged();
}

void HostTextField::setPlaceholder(const std::string& placeholder)
{
    m_placeholder = placeholder;
    displayChanged();
}

void HostTextField::setFont(const host::HostFont& font)
{
    m_font = font;
    displayChanged();
}

void HostTextField::setTextColor(const ccColor4F& colour)
{
    if (!sameColour(m_textColor, colour)) {
        m_textColor = colour;
        displayChanged();
    }
}

void HostTextField::setSecureTextEntry(bool secure)
{
    if (m_secureTextEntry != secure) {
        m_secureTextEntry = secure;
        displayChanged();
    }
}

void HostTextField::setHidden(bool hidden)
{
    if (m_hidden != hidden) {
        m_hidden = hidden;
        displayChanged();
    }
}

void HostTextField::removeFromSuperview()
{
    if (!m_superview) {
        return;
    }
    if (m_firstResponder && !resignFirstResponder()) {
        // Out of the view it cannot keep the keyboard, whatever the delegate says.
        m_firstResponder = false;
        m_superview->textFieldDidResignFirstResponder(this);
    }
    EAGLView* view = m_superview;
    // Cleared before the view is called, so a nested removeFromSuperview returns at once.
    m_superview = nullptr;
    view->removeSubview(this);
}

void HostTextField::detachFromView()
{
    m_superview = nullptr;
    m_firstResponder = false;
    m_markedText.clear();
}

bool HostTextField::becomeFirstResponder()
{
    if (m_firstResponder) {
        return true;
    }
    if (!m_superview) {
        return false;
    }
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this)) {
        return false;
    }
    // The delegate ran just above and may have taken the field out of its view, so the view is
    // checked again. The view is asked last because asking makes the current holder resign.
    if (!m_superview || !m_superview->textFieldWillBecomeFirstResponder(this)) {
        return false;
    }
    m_firstResponder = true;
    m_superview->textFieldDidBecomeFirstResponder(this);
    displayChanged();
    return true;
}

bool HostTextField::resignFirstResponder()
{
    if (!m_firstResponder) {
        return true;
    }
    if (m_delegate && !m_delegate->textFieldShouldEndEditing(this)) {
        return false;
    }
    if (!m_firstResponder) {
        return true;  // the delegate ended editing itself
    }
    // Cleared before the view is told, so a nested resign finds nothing left to do. An unfinished
    // preedit is dropped, not committed.
    m_firstResponder = false;
    m_markedText.clear();
    if (m_superview) {
        m_superview->textFieldDidResignFirstResponder(this);
    }
    displayChanged();
    return true;
}

void HostTextField::insertText(const std::string& text)
{
    if (!m_firstResponder) {
        return;
    }
    const bool hadMarked = !m_markedText.empty();
    m_markedText.clear();
    // An empty range at the end: its location counts UTF-16 units while the second argument counts
    // bytes. Empty text never reaches the delegate.
    bool changed = !text.empty() && changeText({m_textUnits, 0}, m_text.size(), cc_utf8_sanitized(text));
    // A successful change has already run the display hook; this covers a preedit that vanished
    // without new text.
    if (!changed && hadMarked) {
        displayChanged();
    }
}

void HostTextField::setMarkedText(const std::string& text)
{
    const std::string marked = cc_utf8_sanitized(text);
    if (!m_firstResponder || marked == m_markedText)
    {
        return;
    }
    m_markedText = marked;
    displayChanged();
}

void HostTextField::deleteBackward()
{
    if (!m_firstResponder) {
        return;
    }
    // Backspace shortens the preedit first and touches the committed text only when there is none.
    if (!m_markedText.empty()) {
        m_markedText.erase(lastCharacterStart(m_markedText));
        displayChanged();
        return;
    }
    if (m_text.empty()) {
        return;
    }
    const size_t start = lastCharacterStart(m_text);
    const int length = utf16Length(m_text.substr(start));
    // With "a" and a four-byte emoji, start is 1, length 2 and m_textUnits 3, so the range is {1,
    // 2} and one unit remains.
    changeText({m_textUnits - length, length}, start, std::string());
}

void HostTextField::pressReturn()
{
    if (m_firstResponder && m_delegate) {
        // The answer is not used, and the text stays as it is.
        m_delegate->textFieldShouldReturn(this);
    }
}

bool HostTextField::changeText(const HostTextRange& range, size_t byteStart, const std::string& replacement)
{
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(this, range, replacement)) {
        return false;
    }
    // Everything from byteStart on is replaced, so the range must reach the end of the text and
    // byteStart must mark the same place as range.location. That is also why the new length is
    // just the location plus the replacement's units.
    m_text.replace(byteStart, std::string::npos, replacement);
    m_textUnits = range.location + utf16Length(replacement);
    displayChanged();
    if (m_editingChanged) {
        m_editingChanged(this);
    }
    return true;
}

void HostTextField::displayChanged()
{
    if (m_displayHook) {
        m_displayHook(this);
    }
}

NS_CC_END
