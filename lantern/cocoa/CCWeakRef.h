#ifndef LANTERN_COCOA_CCWEAKREF_H
#define LANTERN_COCOA_CCWEAKREF_H

#include "cocoa/CCWeakHandle.h"

NS_CC_BEGIN

/** A non-owning pointer to a reference-counted object that reads null once the object is gone
 *  (its last release, or its destructor, clears it). It keeps nothing alive. Main thread only:
 *  the object's end and every read must happen on one thread. */
template <typename T>
class CCWeakRef
{
public:
    CCWeakRef() = default;
    CCWeakRef(T* object) { m_handle.set(object); }
    CCWeakRef& operator=(T* object)
    {
        m_handle.set(object);
        return *this;
    }

    /** The object, or null when none was given or it has ended. */
    T* get() const { return static_cast<T*>(m_handle.getUnflagged()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { m_handle.reset(); }

private:
    // The typed face of a weak handle, whose spare bit it leaves unused.
    CCWeakHandle m_handle;
};

NS_CC_END

#endif
