#ifndef LANTERN_EXTENSIONS_CCBREADER_CCMENUITEMLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCMENUITEMLOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Base of the menu-item loaders: the item's callback and its enabled switch. Makes no node
 *  of its own. */
class CCMenuItemLoader : public CCNodeLoader
{
protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override = 0;
    virtual void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                       BlockData* pBlockData, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
