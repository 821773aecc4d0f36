#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TARGETCALLFUNC_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TARGETCALLFUNC_H

#include "cocoa/CCObject.h"
#include "cocoa/CCWeakRef.h"
#include "cocoa/ccCreateIfInit.h"

namespace studio {
namespace timeline {

/** A member function of type `Selector` and the object it is called on. The object owns its
 *  callers (a reader's creators, a cache's loaders), so the caller holds it weakly: a call after
 *  it has ended does nothing. */
template <class Selector>
class TargetCallFunc : public lantern::CCObject
{
public:
    TargetCallFunc()
        : m_pCallback(nullptr)
    {
    }

    /** False for a null target. */
    virtual bool init(lantern::CCObject* target, Selector callback)
    {
        if (target == nullptr)
            return false;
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

    lantern::CCWeakRef<lantern::CCObject> m_pTarget;
    Selector m_pCallback;
};

}  // namespace timeline
}  // namespace studio

#endif
