/*
 * Applies what menu items have in common, the callback and the enabled switch, for loaders that
 * make a concrete item.
 */
#include "extensions/CCBReader/CCMenuItemLoader.h"

#include <cstring>

#include "menu_nodes/CCMenuItem.h"

NS_CC_EXT_BEGIN

void CCMenuItemLoader::onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             BlockData* pBlockData, CCBReader* pCCBReader)
{
    CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pNode);
    if (pItem && std::strcmp(pPropertyName, "block") == 0)
    {
        // Null data means that no callback was bound, for example because the target type is none
        // or the selector was not resolved. The item's target is then left alone, and the property
        // is not reported as unexpected. The caller deletes pBlockData afterwards, so only its
        // members are passed on.
        if (pBlockData)
            pItem->setTarget(pBlockData->target, pBlockData->handler);
    }
    else
    {
        CCNodeLoader::onHandlePropTypeBlock(pNode, pParent, pPropertyName, pBlockData, pCCBReader);
    }
}

void CCMenuItemLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             bool pCheck, CCBReader* pCCBReader)
{
    CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pNode);
    if (pItem && std::strcmp(pPropertyName, "isEnabled") == 0)
        pItem->setEnabled(pCheck);
    else
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

NS_CC_EXT_END
