#ifndef LANTERN_SUPPORT_COMPONENT_CCCOMPONENT_H
#define LANTERN_SUPPORT_COMPONENT_CCCOMPONENT_H

#include <string>

#include "cocoa/CCObject.h"
#include "cocoa/CCWeakRef.h"

NS_CC_BEGIN

class CCNode;

/** A named object attached to a node, told when it is attached and detached and updated
 *  once per frame with the node. */
class CCComponent : public CCObject
{
public:
    CCComponent();
    virtual ~CCComponent();

    static CCComponent* create();

    virtual void update(float delta) override;
    virtual bool init();
    virtual void onEnter();
    virtual void onExit();
    virtual bool serialize(void* r);
    virtual bool isEnabled() const;
    virtual void setEnabled(bool b);

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* pName) { m_strName = pName ? pName : ""; }
    /** Null once the owner has ended. */
    CCNode* getOwner() const;
    void setOwner(CCNode* pOwner);

protected:
    // Weak: the owner holds its components.
    CCWeakRef<CCNode> m_pOwner;
    std::string m_strName;
    bool m_bEnabled;
};

NS_CC_END

#endif
