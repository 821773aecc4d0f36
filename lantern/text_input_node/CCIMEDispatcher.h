/*
 * Declares the single meeting point between input events and the objects that accept them:
 * delegates register when constructed, may then ask to be attached, and are removed when
 * destroyed.
 */
#ifndef LANTERN_TEXT_INPUT_NODE_CCIMEDISPATCHER_H
#define LANTERN_TEXT_INPUT_NODE_CCIMEDISPATCHER_H

#include "text_input_node/CCIMEDelegate.h"

NS_CC_BEGIN

/** Routes typed text and backspaces to the attached delegate and keyboard notices to every
 *  registered delegate, newest registration first. */
class CCIMEDispatcher
{
public:
    ~CCIMEDispatcher();

    static CCIMEDispatcher* sharedDispatcher();

    void dispatchInsertText(const char* pText, int nLen);
    void dispatchDeleteBackward();

    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    void addDelegate(CCIMEDelegate* pDelegate);
    /* False when the delegate is null, unregistered or refused, or when the attached one will not
       let go. */
    bool attachDelegateWithIME(CCIMEDelegate* pDelegate);
    bool detachDelegateWithIME(CCIMEDelegate* pDelegate);
    void removeDelegate(CCIMEDelegate* pDelegate);

private:
    CCIMEDispatcher();

    /* Pointer to one of the four keyboard hooks, so that one loop serves all the notices. */
    typedef void (CCIMEDelegate::*KeyboardNotice)(CCIMEKeyboardNotificationInfo&);
    void dispatchKeyboardNotice(KeyboardNotice notice, CCIMEKeyboardNotificationInfo& info);

    class Impl;
    Impl* m_pImpl;
};

NS_CC_END

#endif
