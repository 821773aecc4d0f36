/*
 * Declares the loader for plain coloured layers. Deriving from CCLayerLoader rather than
 * CCNodeLoader keeps the touch and accelerometer switches working for these records without any
 * code here.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCLAYERCOLORLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCLAYERCOLORLOADER_H

#include "extensions/CCBReader/CCLayerLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCLayerColor" records: colour, opacity and blend function. */
class CCLayerColorLoader : public CCLayerLoader
{
public:
    static CCLayerColorLoader* loader();

protected:
    /* Has to be overridden: the inherited version makes a plain CCLayer, on which the casts in the
       handlers below would fail. */
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
