#ifndef LANTERN_EXTENSIONS_CCBREADER_CCNODELOADERLISTENER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCNODELOADERLISTENER_H

#include "base_nodes/CCNode.h"

NS_CC_EXT_BEGIN

class CCNodeLoader;

/** Told when a node of a document and all its children have been read. */
class CCNodeLoaderListener
{
public:
    virtual ~CCNodeLoaderListener() {}

    virtual void nodeDidLoad(CCNode* pNode, CCNodeLoader* pNodeLoader) = 0;
};

NS_CC_EXT_END

#endif
