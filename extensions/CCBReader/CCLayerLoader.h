#ifndef LANTERN_EXTENSIONS_CCBREADER_CCLAYERLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCLAYERLOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCLayer" records: touch and accelerometer switches; the mouse and keyboard
 *  switches are reported as unsupported. */
class CCLayerLoader : public CCNodeLoader
{
public:
    static CCLayerLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
