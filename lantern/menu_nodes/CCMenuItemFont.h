#ifndef LANTERN_MENU_NODES_CCMENUITEMFONT_H
#define LANTERN_MENU_NODES_CCMENUITEMFONT_H

#include <string>

#include "menu_nodes/CCMenuItemLabel.h"

NS_CC_BEGIN

/** A label item with a system-font label. New items take the class-wide font name and size. */
class CCMenuItemFont : public CCMenuItemLabel
{
public:
    CCMenuItemFont();
    virtual ~CCMenuItemFont();

    static void setFontSize(unsigned int s);
    static unsigned int fontSize();
    static void setFontName(const char* name);
    static const char* fontName();

    static CCMenuItemFont* create(const char* value);
    static CCMenuItemFont* create(const char* value, CCObject* target, SEL_MenuHandler selector);
    /** Fails (reported) for a null or empty text. */
    bool initWithString(const char* value, CCObject* target, SEL_MenuHandler selector);

    /** The item's own font size and name; setting either rebuilds the label. */
    void setFontSizeObj(unsigned int s);
    unsigned int fontSizeObj() { return m_uFontSize; }
    void setFontNameObj(const char* name);
    const char* fontNameObj() { return m_strFontName.c_str(); }

protected:
    void recreateLabel();

    unsigned int m_uFontSize;
    std::string m_strFontName;
};

NS_CC_END

#endif
