#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBMEMBERVARIABLEASSIGNER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBMEMBERVARIABLEASSIGNER_H

#include "base_nodes/CCNode.h"

NS_CC_EXT_BEGIN

class CCBValue;

/** Takes the named nodes (outlets) and custom properties of a document. */
class CCBMemberVariableAssigner
{
public:
    virtual ~CCBMemberVariableAssigner() {}

    /** True when the node was stored under the member name. */
    virtual bool assignMemberVariable(CCObject* pTarget, const char* pMemberVariableName, CCNode* pNode) = 0;
    /** True when the custom property was taken. */
    virtual bool assignCustomProperty(CCObject* pTarget, const char* pMemberVariableName, CCBValue* pCCBValue)
    {
        return false;
    }
};

NS_CC_EXT_END

#endif
