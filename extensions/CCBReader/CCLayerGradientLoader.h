/*
 * Declares the loader for gradient layers, which inherits the input switches from CCLayerLoader
 * and adds handlers for the gradient's own values.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCLAYERGRADIENTLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCLAYERGRADIENTLOADER_H

#include "extensions/CCBReader/CCLayerLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCLayerGradient" records: end colours and opacities, blend function, vector. */
class CCLayerGradientLoader : public CCLayerLoader
{
public:
    static CCLayerGradientLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    /* Receives both end colours; the property name decides which one is set. */
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    /* Points are overridden here for the gradient vector. The override must keep forwarding other
       names, or "anchorPoint" would no longer reach the node. */
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                       CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
