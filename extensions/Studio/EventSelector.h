#ifndef LANTERN_EXTENSIONS_STUDIO_EVENTSELECTOR_H
#define LANTERN_EXTENSIONS_STUDIO_EVENTSELECTOR_H

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/** A member function of a callback object's class, converting to the callback type of a base
 *  class that takes the same parameters. The armature's and the timeline's frame-event
 *  callbacks differ in their parameters, so one selector macro serves both; a function whose
 *  parameters match neither does not compile. */
template <class Target, class... Args>
class EventSelector
{
public:
    template <class Base>
    using Method = void (Base::*)(Args...);

    explicit EventSelector(Method<Target> method)
        : m_method(method)
    {
    }

    template <class Base>
    operator Method<Base>() const
    {
        return static_cast<Method<Base>>(m_method);
    }

private:
    Method<Target> m_method;
};

template <class Target, class... Args>
EventSelector<Target, Args...> eventSelector(void (Target::*method)(Args...))
{
    return EventSelector<Target, Args...>(method);
}

NS_CC_EXT_END

#define frameEvent_selector(_SELECTOR) ::lantern::extension::eventSelector(&_SELECTOR)

#endif
