#ifndef LANTERN_SUPPORT_COMPONENT_CCCOMPONENTCONTAINER_H
#define LANTERN_SUPPORT_COMPONENT_CCCOMPONENTCONTAINER_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;
class CCComponent;
class CCNode;

/** The components of one node, kept by name in the order they were added. Any name,
 *  the empty one included, is a key. */
class CCComponentContainer
{
public:
    explicit CCComponentContainer(CCNode* pNode);
    virtual ~CCComponentContainer();

    virtual CCComponent* get(const char* pName) const;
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

    // Components in insertion order, retained; null until the first add.
    CCArray* m_pComponents;  // owning
    CCNode* m_pOwner;  // back-pointer: cleared by the owner's destructor (the node deletes its container)
};

NS_CC_END

#endif
