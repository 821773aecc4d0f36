/*
 * Keeps the list of registered delegates and the single one attached to the input method. Text and
 * backspaces go to the attached delegate alone, while keyboard notices walk the whole list.
 * Delegates may register or unregister from inside a notice, so removal is deferred while a pass
 * is running, and a count of nested passes tells when marked entries can be erased. Attaching
 * requires a prior registration.
 */
#include "text_input_node/CCIMEDispatcher.h"

#include <algorithm>
#include <list>

NS_CC_BEGIN

class CCIMEDispatcher::Impl
{
public:
    /** A registration; one removed during a notice pass is marked and erased once no pass runs. */
    struct Entry
    {
        CCIMEDelegate* delegate;  // back-pointer: cleared by ~CCIMEDelegate (removeDelegate)
        bool removed;
    };
    typedef std::list<Entry> DelegateList;

    // Skips marked entries, so an address removed during a pass can be registered again before the
    // old entry is erased.
    DelegateList::iterator find(CCIMEDelegate* pDelegate)
    {
        return std::find_if(m_DelegateList.begin(), m_DelegateList.end(),
                            [pDelegate](const Entry& e) { return !e.removed && e.delegate == pDelegate; });
    }
    bool contains(CCIMEDelegate* pDelegate) { return find(pDelegate) != m_DelegateList.end(); }

    DelegateList m_DelegateList;
    CCIMEDelegate* m_DelegateWithIme = nullptr;  // back-pointer: cleared by ~CCIMEDelegate (removeDelegate)
    /** Notice passes running (they nest when a delegate's notice dispatches another). */
    int m_passes = 0;
};

CCIMEDispatcher::CCIMEDispatcher() : m_pImpl(new Impl()) {}

CCIMEDispatcher::~CCIMEDispatcher()
{
    delete m_pImpl;
}

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    // Built on first use. A static delegate calls this from its constructor, so the dispatcher is
    // finished first and destroyed after it.
    static CCIMEDispatcher s_instance;
    return &s_instance;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* pDelegate)
{
    // A null or repeated registration is ignored, so a delegate gets each notice once.
    if (!pDelegate || m_pImpl->contains(pDelegate))
    {
        return;
    }
    m_pImpl->m_DelegateList.push_front(Impl::Entry{pDelegate, false});
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* pDelegate)
{
    if (!pDelegate)
    {
        return;
    }
    auto it = m_pImpl->find(pDelegate);
    if (it == m_pImpl->m_DelegateList.end())
    {
        return;
    }
    // Dropped without calling didDetachWithIME: the call normally comes from the base destructor,
    // when the derived part of the delegate is already gone.
    if (m_pImpl->m_DelegateWithIme == pDelegate)
    {
        m_pImpl->m_DelegateWithIme = nullptr;
    }
    if (m_pImpl->m_passes > 0)
    {
        // Erasing here could destroy the node a running pass stands on, so the entry is only
        // marked.
        it->removed = true;
    }
    else
    {
        m_pImpl->m_DelegateList.erase(it);
    }
}

// Succeeds only if the delegate is registered and agrees. When another one is attached, that one
// must agree first, and a refusal by either leaves the attachment as it was.
bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* pDelegate)
{
    if (!pDelegate || !m_pImpl->contains(pDelegate))
    {
        return false;
    }
    if (CCIMEDelegate* attached = m_pImpl->m_DelegateWithIme)
    {
        if (!attached->canDetachWithIME() || !pDelegate->canAttachWithIME())
        {
            return false;
        }
        // Cleared before the notice, so the old delegate already counts as detached while its hook
        // runs.
        m_pImpl->m_DelegateWithIme = nullptr;
        attached->didDetachWithIME();

        m_pImpl->m_DelegateWithIme = pDelegate;
        pDelegate->didAttachWithIME();
        return true;
    }
    if (!pDelegate->canAttachWithIME())
    {
        return false;
    }
    m_pImpl->m_DelegateWithIme = pDelegate;
    pDelegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* pDelegate)
{
    // Only the attached delegate can be detached, and it may refuse.
    if (!pDelegate || m_pImpl->m_DelegateWithIme != pDelegate || !pDelegate->canDetachWithIME())
    {
        return false;
    }
    m_pImpl->m_DelegateWithIme = nullptr;
    pDelegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* pText, int nLen)
{
    if (pText && nLen > 0 && m_pImpl->m_DelegateWithIme)
    {
        m_pImpl->m_DelegateWithIme->insertText(pText, nLen);
    }
}

void CCIMEDispatcher::dispatchDeleteBackward()
{
    if (m_pImpl->m_DelegateWithIme)
    {
        m_pImpl->m_DelegateWithIme->deleteBackward();
    }
}

void CCIMEDispatcher::dispatchKeyboardNotice(KeyboardNotice notice, CCIMEKeyboardNotificationInfo& info)
{
    // Registrations go to the front, so those made during the pass lie before it and are not
    // told; those removed during it are marked and skipped.
    Impl::DelegateList& list = m_pImpl->m_DelegateList;
    ++m_pImpl->m_passes;
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (!it->removed)
        {
            (it->delegate->*notice)(info);
        }
    }
    // Only the outermost pass erases. An inner pass must leave marked nodes alone, since an outer
    // one may be standing on one of them.
    if (--m_pImpl->m_passes == 0)
    {
        list.remove_if([](const Impl::Entry& e) { return e.removed; });
    }
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    dispatchKeyboardNotice(&CCIMEDelegate::keyboardWillShow, info);
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info)
{
    dispatchKeyboardNotice(&CCIMEDelegate::keyboardDidShow, info);
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    dispatchKeyboardNotice(&CCIMEDelegate::keyboardWillHide, info);
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info)
{
    dispatchKeyboardNotice(&CCIMEDelegate::keyboardDidHide, info);
}

NS_CC_END
