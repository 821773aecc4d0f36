#ifndef LANTERN_SUPPORT_COMPONENT_CCCOMPONENTCONTAINER_H
#define LANTERN_SUPPORT_COMPONENT_CCCOMPONENTCONTAINER_H

#include "base_nodes/CCOwned.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;
class CCComponent;
class CCNode;

/** The components of one node, kept by name in the order they were added. Any name,
 *  the empty one included, is a key. The container is a member of its node: its array is one
 *  of the node's CCOwned members, which the ownership walk follows. */
class CCComponentContainer
{
public:
    explicit CCComponentContainer(CCNode* pNode);
    CCComponentContainer(const CCComponentContainer&) = delete;
    CCComponentContainer& operator=(const CCComponentContainer&) = delete;
    virtual ~CCComponentContainer();

    virtual CCComponent* get(const char* pName) const;
    /** Refused (logged, false) when the component owns the node: it would close a ring. */
    virtual bool add(CCComponent* pCom);
    virtual bool remove(const char* pName);
    virtual bool remove(CCComponent* pCom);
    /** Detaches every component, then unschedules the owner's update. */
    virtual void removeAll();
    /** Updates every component (disabled ones too), in the order they were added. */
    virtual void visit(float fDelta);

    bool isEmpty() const;

private:
    unsigned int indexOf(const char* pName) const;
    void detachAt(unsigned int index);

    // Components in insertion order; null until the first add.
    CCOwned<CCArray> m_pComponents;
    CCNode* m_pOwner;  // back-pointer: cleared by the node's end, of which the container is a member
};

NS_CC_END

#endif
