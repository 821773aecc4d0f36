#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCINVOCATION_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCINVOCATION_H

#include "cocoa/CCObject.h"

namespace lantern {
namespace extension {

/** A control event: one bit per event, see CCControl. */
typedef unsigned int CCControlEvent;

/** A control action: called on its target with the sender and the event bit that fired. */
typedef void (CCObject::*SEL_CCControlHandler)(CCObject*, CCControlEvent);

#define cccontrol_selector(_SELECTOR) (::lantern::extension::SEL_CCControlHandler)(&_SELECTOR)

/** One registered target-action pair of a control, for one event bit. The target is not
 *  retained: it must outlive the registration or remove it first. */
class CCInvocation : public CCObject
{
public:
    CCInvocation(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);

    static CCInvocation* create(CCObject* target, SEL_CCControlHandler action, CCControlEvent controlEvent);

    virtual SEL_CCControlHandler getAction() { return m_action; }
    virtual CCObject* getTarget() { return m_target; }
    virtual CCControlEvent getControlEvent() { return m_controlEvent; }

    /** Calls the action on the target with (sender, the event bit); nothing when either is unset. */
    void invoke(CCObject* sender);

private:
    SEL_CCControlHandler m_action;
    CCObject* m_target;  // weak: a selector target, kept by whoever set it
    CCControlEvent m_controlEvent;
};

}  // namespace extension
}  // namespace lantern

#endif
