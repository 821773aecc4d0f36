/*
 * Filters keyboard input on its way into a text field and masks what is shown afterwards. Offered
 * text reaches insertText, which cuts it to the free room and passes it to the base class; the
 * base class reports back through the onTextField callbacks, because onEnter makes the field its
 * own delegate. Those callbacks raise flags that stay up until someone lowers them. In password
 * mode the label is then overwritten with style characters, while the real text stays available
 * from getString.
 */
#include "extensions/Studio/GUI/UIWidgets/UICCTextField.h"

#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIRendererFit.h"

namespace lantern {
namespace ui {

// The limit starts at 0, so enabling it before setMaxLength leaves no room and refuses all input
// but a newline.
UICCTextField::UICCTextField()
    : _maxLengthEnabled(false), _maxLength(0), _passwordEnabled(false), _passwordStyleText("*"),
      _attachWithIME(false), _detachWithIME(false), _insertText(false), _deleteBackward(false)
{
}

UICCTextField::~UICCTextField() {}

UICCTextField* UICCTextField::create(const char* placeholder, const char* fontName, float fontSize)
{
    UICCTextField* field = ccCreateIfInit<UICCTextField>([&](UICCTextField* p) { return p->initWithString("", fontName, fontSize); });
    if (placeholder)
        field->setPlaceHolder(placeholder);
    return field;
}

void UICCTextField::onEnter()
{
    CCTextFieldTTF::onEnter();
    // Any delegate set before the node enters the scene is replaced here.
    setDelegate(this);
}

bool UICCTextField::onTextFieldAttachWithIME(CCTextFieldTTF* sender)
{
    setAttachWithIME(true);
    // False lets the base class go on with the request; the callback only records it.
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(CCTextFieldTTF* sender)
{
    setDetachWithIME(true);
    return false;
}

bool UICCTextField::onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen)
{
    // A lone newline is not counted as inserted text, so it neither raises the flag nor meets the
    // limit.
    if (nLen == 1 && std::strcmp(text, "\n") == 0)
        return false;
    setInsertText(true);
    // True refuses the text: with a limit of 10, a field already holding 10 characters takes no
    // more.
    return _maxLengthEnabled && getCharCount() >= _maxLength;
}

bool UICCTextField::onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen)
{
    setDeleteBackward(true);
    return false;
}

void UICCTextField::insertText(const char* text, int len)
{
    if (!text || len <= 0)
        return;
    // The given length, or up to a zero byte within it.
    const void* end = std::memchr(text, '\0', static_cast<size_t>(len));
    std::string input(text, end ? static_cast<const char*>(end) - text : len);
    // A lone newline skips the limit, so it still reaches the base class when the field is full.
    if (input != "\n" && _maxLengthEnabled)
    {
        // With a limit of 10 and 8 characters present, "hello" is cut to "he". At 10 the base
        // class is not called at all, and only the mask is refreshed.
        const int count = getCharCount();
        if (count >= _maxLength)
        {
            if (_passwordEnabled)
                setPasswordText(getString());
            return;
        }
        // Keep only the characters there is room for, never part of one.
        input.resize(utf8PrefixLength(input, _maxLength - count));
    }
    CCTextFieldTTF::insertText(input.c_str(), static_cast<int>(input.size()));
    // The base class has just shown the plain text, so the mask goes on afterwards. An empty field
    // is skipped, because masking it would replace the placeholder with an empty string.
    if (_passwordEnabled && getCharCount() > 0)
        setPasswordText(getString());
}

void UICCTextField::deleteBackward()
{
    CCTextFieldTTF::deleteBackward();
    if (getCharCount() > 0 && _passwordEnabled)
        setPasswordText(getString());
}

void UICCTextField::setMaxLengthEnabled(bool enable) { _maxLengthEnabled = enable; }
bool UICCTextField::isMaxLengthEnabled() { return _maxLengthEnabled; }
// Text already in the field is not shortened; the new limit counts from the next insertion or
// masking.
void UICCTextField::setMaxLength(int length) { _maxLength = length; }
int UICCTextField::getMaxLength() { return _maxLength; }
void UICCTextField::setPasswordEnabled(bool enable) { _passwordEnabled = enable; }
bool UICCTextField::isPasswordEnabled() { return _passwordEnabled; }

void UICCTextField::setPasswordStyleText(const char* styleText)
{
    if (!styleText || std::strlen(styleText) > 1)
        return;
    // As a signed value, a byte above 0x7F is negative and fails the range check, as do the
    // terminator of an empty string and a space (0x20).
    const signed char c = static_cast<signed char>(styleText[0]);
    if (c < 0x21 || c > 0x7E)
        return;
    _passwordStyleText = styleText;
}

void UICCTextField::setPasswordText(const char* text)
{
    // Characters are counted, not bytes: five characters with a limit of 3 show "***". A negative
    // limit shows none.
    int n = _calcCharCount(text);
    if (_maxLengthEnabled && _maxLength < n)
        n = _maxLength < 0 ? 0 : _maxLength;
    std::string shown;
    for (int i = 0; i < n; ++i)
        shown += _passwordStyleText;
    // The label's own setString is called directly, bypassing the text field's, so the mask does
    // not become the input.
    CCLabelTTF::setString(shown.c_str());
}

void UICCTextField::setAttachWithIME(bool attach) { _attachWithIME = attach; }
bool UICCTextField::getAttachWithIME() { return _attachWithIME; }
void UICCTextField::setDetachWithIME(bool detach) { _detachWithIME = detach; }
bool UICCTextField::getDetachWithIME() { return _detachWithIME; }
void UICCTextField::setInsertText(bool insert) { _insertText = insert; }
bool UICCTextField::getInsertText() { return _insertText; }
void UICCTextField::setDeleteBackward(bool deleteBackward) { _deleteBackward = deleteBackward; }
bool UICCTextField::getDeleteBackward() { return _deleteBackward; }

}  // namespace ui
}  // namespace lantern
