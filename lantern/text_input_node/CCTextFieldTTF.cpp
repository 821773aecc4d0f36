/*
 * Implements a text field that shows either its typed text, bullets in its place, or a
 * placeholder. The real text lives in m_pInputText, and the label's own string is only what is
 * displayed. Typed text arrives through the input method hooks, is offered to the delegate, and
 * then goes through setString, which refreshes text, label and character count together. Attaching
 * and detaching also open and close the on-screen keyboard.
 */
#include "text_input_node/CCTextFieldTTF.h"

#include "CCDirector.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/linux/view/CCEGLView.h"

NS_CC_BEGIN

namespace {

const char* bulletString = "\xe2\x80\xa2";

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): the bytes 61 C3 A9 count as
// 2.
int _calcCharCount(const char* text)
{
    int n = 0;
    for (; *text; ++text)
    {
        if ((static_cast<unsigned char>(*text) & 0xC0) != 0x80)
        {
            ++n;
        }
    }
    return n;
}

void setKeyboardState(bool open)
{
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    if (view)
    {
        view->setIMEKeyboardState(open);
    }
}

/** Autoreleases an initialised field and gives it its placeholder; deletes a failed one. */
CCTextFieldTTF* withPlaceHolder(CCTextFieldTTF* field, const char* placeholder)
{
    if (field && placeholder)
    {
        field->setPlaceHolder(placeholder);
    }
    return field;
}

}  // namespace

CCTextFieldTTF::CCTextFieldTTF()
    : m_pDelegate(nullptr), m_nCharCount(0), m_pInputText(new std::string), m_pPlaceHolder(new std::string),
      m_bSecureTextEntry(false)
{
    m_ColorSpaceHolder.r = m_ColorSpaceHolder.g = m_ColorSpaceHolder.b = 127;
}

CCTextFieldTTF::~CCTextFieldTTF()
{
    CC_SAFE_DELETE(m_pInputText);
    CC_SAFE_DELETE(m_pPlaceHolder);
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                         CCTextAlignment alignment, const char* fontName,
                                                         float fontSize)
{
    // The field starts out empty and then receives its placeholder, which setPlaceHolder displays
    // because nothing has been typed.
    return withPlaceHolder(ccCreateIfInit<CCTextFieldTTF>([&](CCTextFieldTTF* field) { return field->initWithPlaceHolder("", dimensions, alignment, fontName, fontSize); }), placeholder);
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSize)
{
    return withPlaceHolder(ccCreateIfInit<CCTextFieldTTF>([&](CCTextFieldTTF* field) { return field->CCLabelTTF::initWithString("", fontName, fontSize); }), placeholder);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                         CCTextAlignment alignment, const char* fontName, float fontSize)
{
    if (placeholder)
    {
        *m_pPlaceHolder = placeholder;
    }
    return CCLabelTTF::initWithString(m_pPlaceHolder->c_str(), fontName, fontSize, dimensions, alignment);
}

bool CCTextFieldTTF::attachWithIME()
{
    // The base call asks the dispatcher, which comes back through canAttachWithIME; the keyboard
    // opens only if the attachment went through.
    bool ret = CCIMEDelegate::attachWithIME();
    if (ret)
    {
        setKeyboardState(true);
    }
    return ret;
}

bool CCTextFieldTTF::detachWithIME()
{
    bool ret = CCIMEDelegate::detachWithIME();
    if (ret)
    {
        setKeyboardState(false);
    }
    return ret;
}

bool CCTextFieldTTF::canAttachWithIME()
{
    // The delegate answers true to refuse, hence the negation. Without a delegate the field
    // agrees.
    return m_pDelegate ? !m_pDelegate->onTextFieldAttachWithIME(this) : true;
}

bool CCTextFieldTTF::canDetachWithIME()
{
    return m_pDelegate ? !m_pDelegate->onTextFieldDetachWithIME(this) : true;
}

// Takes text up to the first newline and treats the newline as "done": for "ab\ncd" it appends
// "ab", drops "cd", and then detaches unless the delegate claims the newline.
void CCTextFieldTTF::insertText(const char* text, int len)
{
    std::string inserted(text, len);
    size_t newline = inserted.find('\n');
    if (newline != std::string::npos)
    {
        inserted.erase(newline);
        len = static_cast<int>(newline);
    }
    // Zero when the input begins with the newline, in which case there is nothing to append.
    if (len > 0)
    {
        if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, inserted.c_str(), len))
        {
            return;
        }
        std::string joined(*m_pInputText);
        joined.append(inserted);
        setString(joined.c_str());
    }
    if (newline == std::string::npos)
    {
        return;
    }
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1))
    {
        return;
    }
    detachWithIME();
}

// Removes one whole UTF-8 character, not one byte. With the bytes 61 C3 A9, n grows from 1 to 2
// because A9 is a continuation byte, and stops at the lead byte C3, leaving 61.
void CCTextFieldTTF::deleteBackward()
{
    const size_t length = m_pInputText->length();
    if (!length)
    {
        return;
    }
    size_t n = 1;
    while (n < length && (static_cast<unsigned char>((*m_pInputText)[length - n]) & 0xC0) == 0x80)
    {
        ++n;
    }
    // The delegate gets a pointer into the current text, before anything is removed; true keeps
    // the text.
    if (m_pDelegate &&
        m_pDelegate->onTextFieldDeleteBackward(this, m_pInputText->c_str() + length - n, static_cast<int>(n)))
    {
        return;
    }
    // The last character went, so the label goes back to the placeholder.
    if (n >= length)
    {
        m_pInputText->clear();
        m_nCharCount = 0;
        CCLabelTTF::setString(m_pPlaceHolder->c_str());
        return;
    }
    std::string shorter(*m_pInputText, 0, length - n);
    setString(shorter.c_str());
}

const char* CCTextFieldTTF::getContentText()
{
    return m_pInputText->c_str();
}

void CCTextFieldTTF::draw()
{
    if (m_pDelegate && m_pDelegate->onDraw(this))
    {
        return;
    }
    if (!m_pInputText->empty())
    {
        CCLabelTTF::draw();
        return;
    }
    // The placeholder borrows the label's colour for this one draw, so the text colour is saved
    // and put back.
    ccColor3B color = getColor();
    setColor(m_ColorSpaceHolder);
    CCLabelTTF::draw();
    setColor(color);
}

void CCTextFieldTTF::setString(const char* text)
{
    *m_pInputText = text ? text : "";
    if (m_pInputText->empty())
    {
        CCLabelTTF::setString(m_pPlaceHolder->c_str());
    }
    else if (m_bSecureTextEntry)
    {
        std::string bullets;
        for (size_t i = 0; i < m_pInputText->length(); ++i)
        {
            bullets.append(bulletString);
        }
        CCLabelTTF::setString(bullets.c_str());
    }
    else
    {
        CCLabelTTF::setString(m_pInputText->c_str());
    }
    // Counted from the real text, so neither bullets nor the placeholder affect it.
    m_nCharCount = _calcCharCount(m_pInputText->c_str());
}

const char* CCTextFieldTTF::getString(void)
{
    return m_pInputText->c_str();
}

void CCTextFieldTTF::setPlaceHolder(const char* text)
{
    *m_pPlaceHolder = text ? text : "";
    // Typed text on display is left alone; the new placeholder appears once the text is empty.
    if (m_pInputText->empty())
    {
        CCLabelTTF::setString(m_pPlaceHolder->c_str());
    }
}

void CCTextFieldTTF::setSecureTextEntry(bool value)
{
    if (m_bSecureTextEntry != value)
    {
        m_bSecureTextEntry = value;
        // setString overwrites m_pInputText, so it is given a copy and not a pointer into that
        // same string. Calling it again redraws the label in the new mode.
        std::string copy(*m_pInputText);
        setString(copy.c_str());
    }
}

NS_CC_END
