#ifndef LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMRENDER_H
#define LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMRENDER_H

#include "platform/CCPlatformMacros.h"
#include "support/component/CCComponent.h"

NS_CC_BEGIN
class CCNode;
NS_CC_END

NS_CC_EXT_BEGIN

/** The component that carries a scene object's visible node, held (retained) while set. */
class CCComRender : public CCComponent
{
public:
    CCComRender();
    CCComRender(CCNode* node, const char* comName);
    virtual ~CCComRender();

    static CCComRender* create();
    static CCComRender* create(CCNode* pNode, const char* comName);
    static CCObject* createInstance();

    virtual CCNode* getNode();
    /** Holds the new node (retained) and releases the one held so far; null holds nothing. */
    virtual void setNode(CCNode* pNode);

protected:
    CCNode* m_pRender;
};

NS_CC_EXT_END

#endif
