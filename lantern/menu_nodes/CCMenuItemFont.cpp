/*
 * Builds menu items with a CCLabelTTF and keeps the font name and size that new items start with.
 * Each item copies both during initWithString, so a later change to the shared values leaves it
 * alone. The per-item setters change that copy and rebuild the label from the text it currently
 * shows.
 */
#include "menu_nodes/CCMenuItemFont.h"

#include "CCLabelProtocol.h"
#include "actions/ActionHelpers.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

unsigned int _globalFontSize = 32;

// The local static is built on the first call, so the name is ready even for code that runs during
// static initialisation elsewhere.
std::string& globalFontName()
{
    static std::string name = "Marker Felt";
    return name;
}

}  // namespace

CCMenuItemFont::CCMenuItemFont() : m_uFontSize(0) {}

CCMenuItemFont::~CCMenuItemFont() {}

void CCMenuItemFont::setFontSize(unsigned int s)
{
    _globalFontSize = s;
}

unsigned int CCMenuItemFont::fontSize()
{
    return _globalFontSize;
}

void CCMenuItemFont::setFontName(const char* name)
{
    // A null becomes an empty name, since a std::string must not be assigned a null pointer.
    globalFontName() = name ? name : "";
}

const char* CCMenuItemFont::fontName()
{
    // The pointer reads the shared string directly, so it must not be kept across a call to
    // setFontName.
    return globalFontName().c_str();
}

CCMenuItemFont* CCMenuItemFont::create(const char* value)
{
    return create(value, nullptr, nullptr);
}

CCMenuItemFont* CCMenuItemFont::create(const char* value, CCObject* target, SEL_MenuHandler selector)
{
    return ccCreateIfInit<CCMenuItemFont>([&](CCMenuItemFont* pRet) { return pRet->initWithString(value, target, selector); });
}

bool CCMenuItemFont::initWithString(const char* value, CCObject* target, SEL_MenuHandler selector)
{
    CCAssertOrReturn(value != nullptr && value[0] != '\0', "Value length must be greater than 0", false);
    m_strFontName = globalFontName();
    m_uFontSize = _globalFontSize;
    CCLabelTTF* label = CCLabelTTF::create(value, m_strFontName.c_str(), static_cast<float>(m_uFontSize));
    return initWithLabel(label, target, selector);
}

void CCMenuItemFont::recreateLabel()
{
    CCNode* node = getLabel();
    CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(node);
    // A dynamic_cast of null gives null, so this one test covers both a missing label and one
    // without text.
    if (!text)
    {
        CCLog(node ? "CCMenuItemFont: the label shows no text, so it is not rebuilt"
                   : "CCMenuItemFont: the item's label is gone, so it is not rebuilt");
        return;
    }
    CCLabelTTF* label =
        CCLabelTTF::create(text->getString(), m_strFontName.c_str(), static_cast<float>(m_uFontSize));
    // The old label is still a child while its text is read; setLabel adds the new one before
    // removing it.
    setLabel(label);
}

void CCMenuItemFont::setFontSizeObj(unsigned int s)
{
    m_uFontSize = s;
    recreateLabel();
}

void CCMenuItemFont::setFontNameObj(const char* name)
{
    m_strFontName = name ? name : "";
    recreateLabel();
}

NS_CC_END
