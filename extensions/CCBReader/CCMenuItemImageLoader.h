/*
 * Declares the loader for image menu items; it supplies the node that the abstract
 * CCMenuItemLoader leaves open.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCMENUITEMIMAGELOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCMENUITEMIMAGELOADER_H

#include "extensions/CCBReader/CCMenuItemLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCMenuItemImage" records: the normal, selected and disabled frames. */
class CCMenuItemImageLoader : public CCMenuItemLoader
{
public:
    static CCMenuItemImageLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    /* pCCSpriteFrame may be null, for instance when the record holds an empty file name. */
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
