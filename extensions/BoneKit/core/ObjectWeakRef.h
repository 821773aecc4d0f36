#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECTWEAKREF_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_OBJECTWEAKREF_H

#include "extensions/BoneKit/core/ObjectLifetime.h"

namespace boneKit {

/** A non-owning pointer to a runtime object whose destructor reports to ObjectLifetime
 *  (armatures, bones, slots, displays, animations, animation states): it reads null once the
 *  object is destroyed and keeps nothing alive. It converts to the plain pointer, so it reads
 *  like one. The object is known by the address its class's destructor reports, the address
 *  of T itself. Reads belong to the main thread. */
template <typename T>
class ObjectWeakRef
{
public:
    ObjectWeakRef() = default;
    ObjectWeakRef(T* object) { assign(object); }
    ObjectWeakRef(const ObjectWeakRef& other) { assign(other.get()); }
    ObjectWeakRef& operator=(const ObjectWeakRef& other)
    {
        if (this != &other)
        {
            assign(other.get());
        }
        return *this;
    }
    ObjectWeakRef& operator=(T* object)
    {
        assign(object);
        return *this;
    }
    ~ObjectWeakRef() { ObjectLifetime::release(_control); }

    /** The object, or null when none was given or it was destroyed. */
    T* get() const { return _control && _control->object ? _object : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    void assign(T* object)
    {
        if (object == get() && (object || !_control))
        {
            return;
        }
        LifetimeControl* control = ObjectLifetime::acquire(static_cast<const void*>(object));
        ObjectLifetime::release(_control);
        _control = control;
        _object = control ? object : nullptr;
    }

    LifetimeControl* _control = nullptr;
    T* _object = nullptr;
};

}  // namespace boneKit

#endif
