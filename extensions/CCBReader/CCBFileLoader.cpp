/*
 * Loads nested-document records: the node it makes is an empty CCBFile placeholder, and the
 * "ccbFile" property hands that placeholder the nested root, which CCBReader later puts in its
 * place in the tree.
 */
#include "extensions/CCBReader/CCBFileLoader.h"

#include <cstring>

#include "extensions/CCBReader/CCBReader.h"

NS_CC_EXT_BEGIN

CCBFileLoader* CCBFileLoader::loader()
{
    CCBFileLoader* pRet = new CCBFileLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCBFileLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCBFile::create();
}

void CCBFileLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCNode* pCCBFileNode, CCBReader* pCCBReader)
{
    // An extra property may be aimed at a nested root, which is no placeholder.
    CCBFile* pCCBFile = dynamic_cast<CCBFile*>(pNode);
    // Any other node or property name goes on to the base loader.
    if (pCCBFile && std::strcmp(pPropertyName, "ccbFile") == 0)
        pCCBFile->setCCBFileNode(pCCBFileNode);
    else
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
}

NS_CC_EXT_END
