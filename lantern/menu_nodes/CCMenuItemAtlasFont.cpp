/*
 * Builds a menu item whose text is drawn by a CCLabelAtlas. Both create overloads end in
 * initWithString, which checks the text, makes the label and hands it to initWithLabel; zooming,
 * tinting and activation then come from the label item.
 */
#include "menu_nodes/CCMenuItemAtlasFont.h"

#include "actions/ActionHelpers.h"
#include "label_nodes/CCLabelAtlas.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCMenuItemAtlasFont* CCMenuItemAtlasFont::create(const char* value, const char* charMapFile, int itemWidth,
                                                 int itemHeight, char startCharMap)
{
    return create(value, charMapFile, itemWidth, itemHeight, startCharMap, nullptr, nullptr);
}

CCMenuItemAtlasFont* CCMenuItemAtlasFont::create(const char* value, const char* charMapFile, int itemWidth,
                                                 int itemHeight, char startCharMap, CCObject* target,
                                                 SEL_MenuHandler selector)
{
    return ccCreateIfInit<CCMenuItemAtlasFont>([&](CCMenuItemAtlasFont* pRet) { return pRet->initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap, target, selector); });
}

bool CCMenuItemAtlasFont::initWithString(const char* value, const char* charMapFile, int itemWidth,
                                         int itemHeight, char startCharMap, CCObject* target,
                                         SEL_MenuHandler selector)
{
    // The pointer is tested before its first character is read, and a refused text ends the setup
    // before a label or target is set.
    CCAssertOrReturn(value != nullptr && value[0] != '\0', "value length must be greater than 0", false);
    CCLabelAtlas* label = CCLabelAtlas::create(value, charMapFile, static_cast<unsigned int>(itemWidth),
                                               static_cast<unsigned int>(itemHeight),
                                               static_cast<unsigned char>(startCharMap));
    // initWithLabel also takes a null label: the item is then set up and enabled but shows
    // nothing.
    return initWithLabel(label, target, selector);
}

NS_CC_END
