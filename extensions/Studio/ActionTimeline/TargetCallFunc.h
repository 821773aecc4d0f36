#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TARGETCALLFUNC_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TARGETCALLFUNC_H

#include "cocoa/CCObject.h"
#include "cocoa/ccCreateIfInit.h"

namespace studio {
namespace timeline {

/** A member function of type `Selector` and the object it is called on, which is retained. */
template <class Selector>
class TargetCallFunc : public lantern::CCObject
{
public:
    TargetCallFunc()
        : m_pTarget(nullptr)
        , m_pCallback(nullptr)
    {
    }
    virtual ~TargetCallFunc() { CC_SAFE_RELEASE(m_pTarget); }

    /** False for a null target. */
    virtual bool init(lantern::CCObject* target, Selector callback)
    {
        if (target == nullptr)
            return false;
        target->retain();
        CC_SAFE_RELEASE(m_pTarget);
        m_pTarget = target;
        m_pCallback = callback;
        return true;
    }

protected:
    /** A new autoreleased caller of type T, or null for a null target. */
    template <class T>
    static T* make(lantern::CCObject* target, Selector callback)
    {
        return lantern::ccCreateIfInit<T>([&](T* func) { return func->init(target, callback); });
    }

    lantern::CCObject* m_pTarget;
    Selector m_pCallback;
};

}  // namespace timeline
}  // namespace studio

#endif
