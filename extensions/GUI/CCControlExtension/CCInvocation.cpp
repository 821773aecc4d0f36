/*
 * Binds a target, a member-function action and one event bit into an autoreleased object, so a
 * control can store the pair and fire it later.
 */
#include "extensions/GUI/CCControlExtension/CCInvocation.h"

namespace lantern {
namespace extension {

CCInvocation::CCInvocation(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent)
    : m_action(action)
    , m_target(target)
    , m_controlEvent(controlEvent)
{
}

CCInvocation* CCInvocation::create(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent)
{
    CCInvocation* invocation = new CCInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

void CCInvocation::invoke(CCObject* sender)
{
    // A member-function call needs both halves, so either one being null skips it.
    if (m_target && m_action)
        (m_target->*m_action)(sender, m_controlEvent);
}

}  // namespace extension
}  // namespace lantern
