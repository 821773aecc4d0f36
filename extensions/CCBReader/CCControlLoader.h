#ifndef LANTERN_EXTENSIONS_CCBREADER_CCCONTROLLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCCONTROLLOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Base of the control loaders: enabled and selected switches and the control's callback.
 *  Makes no node of its own. */
class CCControlLoader : public CCNodeLoader
{
protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override = 0;
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                BlockCCControlData* pBlockCCControlData,
                                                CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
