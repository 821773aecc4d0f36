#include "text_input_node/CCIMEDispatcher.h"

#include <algorithm>
#include <list>
#include <vector>

NS_CC_BEGIN

class CCIMEDispatcher::Impl
{
public:
    typedef std::list<CCIMEDelegate*> DelegateList;

    DelegateList::iterator find(CCIMEDelegate* pDelegate)
    {
        return std::find(m_DelegateList.begin(), m_DelegateList.end(), pDelegate);
    }
    bool contains(CCIMEDelegate* pDelegate) { return find(pDelegate) != m_DelegateList.end(); }

    DelegateList m_DelegateList;
    CCIMEDelegate* m_DelegateWithIme = nullptr;
    /** Bumped by every removal, so a notice pass knows when to re-check its snapshot. */
    unsigned long m_removals = 0;
};

CCIMEDispatcher::CCIMEDispatcher() : m_pImpl(new Impl()) {}

CCIMEDispatcher::~CCIMEDispatcher()
{
    delete m_pImpl;
}

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    static CCIMEDispatcher s_instance;
    return &s_instance;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* pDelegate)
{
    if (!pDelegate || m_pImpl->contains(pDelegate))
    {
        return;
    }
    m_pImpl->m_DelegateList.push_front(pDelegate);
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
    if (m_pImpl->m_DelegateWithIme == pDelegate)
    {
        m_pImpl->m_DelegateWithIme = nullptr;
    }
    m_pImpl->m_DelegateList.erase(it);
    ++m_pImpl->m_removals;
}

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
    // Delegates registered during the pass are not told; those removed during it are skipped.
    const std::vector<CCIMEDelegate*> snapshot(m_pImpl->m_DelegateList.begin(), m_pImpl->m_DelegateList.end());
    unsigned long removals = m_pImpl->m_removals;
    for (CCIMEDelegate* pDelegate : snapshot)
    {
        if (removals != m_pImpl->m_removals)
        {
            if (!m_pImpl->contains(pDelegate))
            {
                continue;
            }
        }
        (pDelegate->*notice)(info);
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
