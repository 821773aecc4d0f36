#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBFILELOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBFILELOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of nested-document records: a CCBFile placeholder that takes the nested root. */
class CCBFileLoader : public CCNodeLoader
{
public:
    static CCBFileLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader);
    virtual void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCNode* pCCBFileNode, CCBReader* pCCBReader);
};

NS_CC_EXT_END

#endif
