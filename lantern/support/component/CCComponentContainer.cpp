/*
 * Keeps one node's components in an array made at the first add, finds them by name with a linear
 * search and passes the node's updates on to them. Adding sets the owner before onEnter runs. Both
 * remove overloads and removeAll go through detachAt, which runs onExit before the owner is
 * cleared.
 */
#include "support/component/CCComponentContainer.h"
#include "cocoa/CCObjectHold.h"

#include <cstring>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "support/component/CCComponent.h"

NS_CC_BEGIN

CCComponentContainer::CCComponentContainer(CCNode* pNode)
    : m_pComponents(pNode)
    , m_pOwner(pNode)
{
}

CCComponentContainer::~CCComponentContainer() = default;

// Dereferences the array without a test, so callers make sure first that it exists.
unsigned int CCComponentContainer::indexOf(const char* pName) const
{
    for (unsigned int i = 0; i < m_pComponents->count(); ++i)
    {
        CCComponent* com = static_cast<CCComponent*>(m_pComponents->objectAtIndex(i));
        if (strcmp(com->getName(), pName) == 0)
        {
            return i;
        }
    }
    return kCCIndexNotFound;
}

CCComponent* CCComponentContainer::get(const char* pName) const
{
    CCAssertOrReturn(pName != nullptr, "Argument must be non-nil", nullptr);
    if (!m_pComponents)
    {
        return nullptr;
    }
    unsigned int i = indexOf(pName);
    return i == kCCIndexNotFound ? nullptr : static_cast<CCComponent*>(m_pComponents->objectAtIndex(i));
}

bool CCComponentContainer::add(CCComponent* pCom)
{
    CCAssertOrReturn(pCom != nullptr, "Argument must be non-nil", false);
    // A component that still has an owner must be removed there before it can be added here.
    CCAssertOrReturn(pCom->getOwner() == nullptr, "Component already added. It can't be added again", false);
    static const char* const kSetter = "CCNode::addComponent";
    if (!m_pComponents && !m_pComponents.set(m_pOwner, CCArray::create(), kSetter))
        return false;
    CCAssertOrReturn(indexOf(pCom->getName()) == kCCIndexNotFound,
                     "Component already added. It can't be added again", false);
    // Tested before the owner is set and the array changed, so a refused component stays as it
    // was.
    if (CCOwnershipWalk::closesRing(m_pOwner, pCom, kSetter))
        return false;
    pCom->setOwner(m_pOwner);
    m_pComponents->addObject(pCom);
    pCom->onEnter();
    return true;
}

void CCComponentContainer::detachAt(unsigned int index)
{
    CCComponent* com = static_cast<CCComponent*>(m_pComponents->objectAtIndex(index));
    // Held through its exit; its last reference goes with the frame's pool, as the component
    // may be the one whose call removes it.
    const CCObjectHold held(com);
    // Out of the array before onExit, so the hook no longer finds the component by name, while
    // getOwner() still answers.
    m_pComponents->removeObjectAtIndex(index);
    com->onExit();
    com->setOwner(nullptr);
}

bool CCComponentContainer::remove(const char* pName)
{
    CCAssertOrReturn(pName != nullptr, "Argument must be non-nil", false);
    if (!m_pComponents)
    {
        return false;
    }
    unsigned int i = indexOf(pName);
    if (i == kCCIndexNotFound)
    {
        return false;
    }
    detachAt(i);
    return true;
}

bool CCComponentContainer::remove(CCComponent* pCom)
{
    if (!m_pComponents)
    {
        return false;
    }
    unsigned int i = m_pComponents->indexOfObject(pCom);
    if (i != kCCIndexNotFound)
    {
        detachAt(i);
    }
    // Also reached when pCom was not in the array, so true does not mean that something was
    // removed.
    return true;
}

void CCComponentContainer::removeAll()
{
    if (!m_pComponents)
    {
        return;
    }
    // Detaching index 0 each time ends components in the order they were added, and also catches
    // one that an onExit adds.
    while (m_pComponents->count() > 0)
    {
        detachAt(0);
    }
    m_pOwner->unscheduleUpdate();
}

// The count is read anew at each step, so a component appended by an update is reached in the same
// pass.
void CCComponentContainer::visit(float fDelta)
{
    if (!m_pComponents)
    {
        return;
    }
    // By index: an update may add or remove components.
    for (unsigned int i = 0; i < m_pComponents->count(); ++i)
    {
        static_cast<CCComponent*>(m_pComponents->objectAtIndex(i))->update(fDelta);
    }
}

bool CCComponentContainer::isEmpty() const
{
    return m_pComponents == nullptr || m_pComponents->count() == 0;
}

NS_CC_END
