/*
 * Implements a text field as a button whose background is a nine-part sprite, with the editing
 * itself done by a separate implementation object. Most setters store the value here and forward
 * it, and the node overrides call the button first and then pass the same change on. A completed
 * tap reaches touchDownAction, which opens the keyboard. Keyboard notices come back through
 * keyboardWillShow and keyboardWillHide, which ask the implementation to shift the view. The
 * implementation is null until initWithSizeAndBackgroundSprite creates it, hence the checks before
 * forwarding.
 */
#include "extensions/GUI/CCEditBox/CCEditBox.h"

#include <vector>

#include "cocoa/CCAffineTransform.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "extensions/GUI/CCEditBox/CCEditBoxImpl.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptSupport.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

namespace lantern {
namespace extension {

namespace {

// The node's rectangle in world coordinates.
CCRect getRect(CCNode* pNode)
{
    // Starts from a rectangle at the node's own origin, because nodeToWorldTransform already
    // includes its position, anchor and parents.
    CCSize size = pNode->getContentSize();
    return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), pNode->nodeToWorldTransform());
}

}  // namespace

// A font size of -1 means not set yet; setFontName and setPlaceholderFontName test for it.
CCEditBox::CCEditBox(void)
    : m_pEditBoxImpl(nullptr)
    , m_eEditBoxInputMode(kEditBoxInputModeSingleLine)
    , m_eEditBoxInputFlag(kEditBoxInputFlagInitialCapsAllCharacters)
    , m_eKeyboardReturnType(kKeyboardReturnTypeDefault)
    , m_nFontSize(-1)
    , m_nPlaceholderFontSize(-1)
    , m_colText(ccWHITE)
    , m_colPlaceHolder(ccGRAY)
    , m_nMaxLength(0)
    , m_fAdjustHeight(0.0f)
    , m_nScriptEditBoxHandler(0)
{
}

CCEditBox::~CCEditBox(void)
{
    // Keyboard notices that the implementation's teardown causes find no implementation here.
    CCEditBoxImpl* impl = m_pEditBoxImpl;
    m_pEditBoxImpl = nullptr;
    delete impl;
    unregisterScriptEditBoxHandler();
}

void CCEditBox::touchDownAction(CCObject* /*sender*/, unsigned int /*controlEvent*/)
{
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->openKeyboard();
}

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg, CCScale9Sprite* pPressed9SpriteBg,
                             CCScale9Sprite* pDisabled9SpriteBg)
{
    // The button needs a background to be built on, so a fully transparent one stands in when none
    // is given.
    if (!pNormal9SpriteBg)
        pNormal9SpriteBg = newTransParentSprite();
    // The optional backgrounds are added only after the init has succeeded; a null one is simply
    // not registered for its state.
    return ccCreateIfInit<CCEditBox>([&](CCEditBox* box) {
        if (!box->initWithSizeAndBackgroundSprite(size, pNormal9SpriteBg))
            return false;
        if (pPressed9SpriteBg)
            box->setBackgroundSpriteForState(pPressed9SpriteBg, CCControlStateHighlighted);
        if (pDisabled9SpriteBg)
            box->setBackgroundSpriteForState(pDisabled9SpriteBg, CCControlStateDisabled);
        return true;
    });
}

CCScale9Sprite* CCEditBox::newTransParentSprite()
{
    const int side = 10;
    // Four bytes per pixel, all zero: 10 * 10 * 4 = 400 bytes of transparent black.
    std::vector<unsigned char> pixels(side * side * 4, 0);
    CCScopedRef<CCTexture2D> owned = ccScopedIfInit<CCTexture2D>([&](CCTexture2D* p) {
        return p->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, side, side, CCSize(side, side));
    });
    CCTexture2D* texture = owned.get();
    CCScale9Sprite* sprite = nullptr;
    if (texture)
    {
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, side, side));
        sprite = frame ? CCScale9Sprite::createWithSpriteFrame(frame) : nullptr;
        if (sprite)
            sprite->setOpacity(0);
    }
    return sprite;
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg)
{
    if (!CCControlButton::initWithBackgroundSprite(pNormal9SpriteBg))
        return false;
    // A repeated init replaces the earlier implementation instead of leaking it; on the first call
    // the pointer is null and delete does nothing.
    delete m_pEditBoxImpl;
    m_pEditBoxImpl = __createSystemEditBox(this);
    m_pEditBoxImpl->initWithSize(size);

    // A text field should keep its size under the finger, unlike an ordinary button.
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    // Runs after the implementation exists, so the override passes the starting position on to it
    // too.
    setPosition(ccp(0, 0));
    // The box is its own target. The event is touch up inside, so despite the handler's name the
    // keyboard opens when the finger lifts within the box.
    addTargetWithActionForControlEvent(this, cccontrol_selector(CCEditBox::touchDownAction),
                                       CCControlEventTouchUpInside);
    return true;
}

void CCEditBox::setText(const char* pText)
{
    if (!pText)
        return;
    m_strText = pText;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setText(pText);
}

// Asks the implementation rather than m_strText, which holds only what setText last stored. The
// result is never null: no implementation or no text gives an empty string.
const char* CCEditBox::getText(void)
{
    if (m_pEditBoxImpl)
    {
        const char* text = m_pEditBoxImpl->getText();
        if (text)
            return text;
    }
    return "";
}

// A null name is stored as empty and the implementation keeps the font it has, though the new size
// is remembered.
void CCEditBox::setFont(const char* pFontName, int fontSize)
{
    m_strFontName = pFontName ? pFontName : "";
    m_nFontSize = fontSize;
    if (pFontName && m_pEditBoxImpl)
        m_pEditBoxImpl->setFont(pFontName, fontSize);
}

// The implementation takes name and size together, so a name alone waits. After setFontName and
// then setFontSize(24) on a new box, the first call only stores and the second sends both.
void CCEditBox::setFontName(const char* pFontName)
{
    m_strFontName = pFontName ? pFontName : "";
    if (m_pEditBoxImpl && m_nFontSize != -1)
        m_pEditBoxImpl->setFont(m_strFontName.c_str(), m_nFontSize);
}

void CCEditBox::setFontSize(int fontSize)
{
    m_nFontSize = fontSize;
    if (m_pEditBoxImpl && !m_strFontName.empty())
        m_pEditBoxImpl->setFont(m_strFontName.c_str(), m_nFontSize);
}

void CCEditBox::setFontColor(const ccColor3B& color)
{
    m_colText = color;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setFontColor(color);
}

void CCEditBox::setPlaceholderFont(const char* pFontName, int fontSize)
{
    m_strPlaceholderFontName = pFontName ? pFontName : "";
    m_nPlaceholderFontSize = fontSize;
    if (pFontName && m_pEditBoxImpl)
        m_pEditBoxImpl->setPlaceholderFont(pFontName, fontSize);
}

// Follows the same rule as setFontName, with the placeholder's own name and size.
void CCEditBox::setPlaceholderFontName(const char* pFontName)
{
    m_strPlaceholderFontName = pFontName ? pFontName : "";
    if (m_pEditBoxImpl && m_nPlaceholderFontSize != -1)
        m_pEditBoxImpl->setPlaceholderFont(m_strPlaceholderFontName.c_str(), m_nPlaceholderFontSize);
}

void CCEditBox::setPlaceholderFontSize(int fontSize)
{
    m_nPlaceholderFontSize = fontSize;
    if (m_pEditBoxImpl && !m_strPlaceholderFontName.empty())
        m_pEditBoxImpl->setPlaceholderFont(m_strPlaceholderFontName.c_str(), m_nPlaceholderFontSize);
}

void CCEditBox::setPlaceholderFontColor(const ccColor3B& color)
{
    m_colPlaceHolder = color;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setPlaceholderFontColor(color);
}

void CCEditBox::setPlaceHolder(const char* pText)
{
    if (!pText)
        return;
    m_strPlaceHolder = pText;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setPlaceHolder(pText);
}

// The pointer belongs to the box's string and stays valid only until the placeholder text changes
// or the box is destroyed.
const char* CCEditBox::getPlaceHolder(void)
{
    return m_strPlaceHolder.c_str();
}

void CCEditBox::setInputMode(EditBoxInputMode inputMode)
{
    m_eEditBoxInputMode = inputMode;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setInputMode(inputMode);
}

void CCEditBox::setMaxLength(int maxLength)
{
    m_nMaxLength = maxLength;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setMaxLength(maxLength);
}

int CCEditBox::getMaxLength()
{
    return m_nMaxLength;
}

void CCEditBox::setInputFlag(EditBoxInputFlag inputFlag)
{
    m_eEditBoxInputFlag = inputFlag;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setInputFlag(inputFlag);
}

void CCEditBox::setReturnType(KeyboardReturnType returnType)
{
    m_eKeyboardReturnType = returnType;
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setReturnType(returnType);
}

void CCEditBox::setPosition(const CCPoint& pos)
{
    CCControlButton::setPosition(pos);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setPosition(pos);
}

void CCEditBox::setVisible(bool visible)
{
    CCControlButton::setVisible(visible);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setVisible(visible);
}

void CCEditBox::setContentSize(const CCSize& size)
{
    CCControlButton::setContentSize(size);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setContentSize(size);
}

void CCEditBox::setAnchorPoint(const CCPoint& anchorPoint)
{
    CCControlButton::setAnchorPoint(anchorPoint);
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->setAnchorPoint(anchorPoint);
}

void CCEditBox::visit(void)
{
    // The button draws first, so that whatever the implementation draws comes on top of the
    // background.
    CCControlButton::visit();
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->visit();
}

void CCEditBox::onEnter(void)
{
    CCControlButton::onEnter();
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->onEnter();
}

void CCEditBox::onExit(void)
{
    CCControlButton::onExit();
    // Keeps the keyboard from staying open for a box that has left the running scene.
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->closeKeyboard();
}

void CCEditBox::keyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    CCRect rectTracked = getRect(this);
    // Lowers the tracked rectangle by 4 so that a small gap remains between the box and the
    // keyboard.
    rectTracked.origin.y -= 4;
    if (!rectTracked.intersectsRect(info.end))
    {
        CCLogDebug("needn't to adjust view layout.");
        return;
    }
    // The shift that lifts the box's lower edge to the keyboard's top. With the box's bottom at
    // 100 and the keyboard's top at 300, it is 300 - 96 = 204.
    m_fAdjustHeight = info.end.getMaxY() - rectTracked.getMinY();
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, m_fAdjustHeight);
}

void CCEditBox::keyboardDidShow(CCIMEKeyboardNotificationInfo& /*info*/)
{
}

void CCEditBox::keyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    // The negated height reverses the shift made when the keyboard appeared.
    if (m_pEditBoxImpl)
        m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, -m_fAdjustHeight);
}

void CCEditBox::keyboardDidHide(CCIMEKeyboardNotificationInfo& /*info*/)
{
}

void CCEditBox::registerScriptEditBoxHandler(int handler)
{
    // Only one script handler is held, so the previous one is removed from the engine before its
    // id is overwritten.
    unregisterScriptEditBoxHandler();
    m_nScriptEditBoxHandler = handler;
}

void CCEditBox::unregisterScriptEditBoxHandler(void)
{
    if (m_nScriptEditBoxHandler != 0)
    {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
            engine->removeScriptHandler(m_nScriptEditBoxHandler);
        // Zero marks no handler, which makes a second call, such as the one from the destructor,
        // do nothing.
        m_nScriptEditBoxHandler = 0;
    }
}

}  // namespace extension
}  // namespace lantern
