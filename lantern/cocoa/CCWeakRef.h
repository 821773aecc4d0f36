#ifndef LANTERN_COCOA_CCWEAKREF_H
#define LANTERN_COCOA_CCWEAKREF_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A non-owning pointer to a reference-counted object that reads null once the object is gone
 *  (its last release, or its destructor, clears it). It keeps nothing alive. Main thread only:
 *  the object's end and every read must happen on one thread. */
template <typename T>
class CCWeakRef
{
public:
    CCWeakRef() = default;
    CCWeakRef(T* object) { assign(object); }
    CCWeakRef(const CCWeakRef& other) { assign(other.get()); }
    CCWeakRef& operator=(const CCWeakRef& other)
    {
        if (this != &other)
            assign(other.get());
        return *this;
    }
    CCWeakRef& operator=(T* object)
    {
        assign(object);
        return *this;
    }
    ~CCWeakRef() { drop(); }

    /** The object, or null when none was given or it has ended. */
    T* get() const { return m_pControl ? static_cast<T*>(m_pControl->object) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { drop(); }

private:
    void assign(T* object)
    {
        if (object && object == get())
            return;  // the same live object: nothing to count again
        CCWeakControl* control = object ? static_cast<CCObject*>(object)->weakControl() : nullptr;
        if (control)
            ++control->count;
        drop();
        m_pControl = control;
    }
    void drop()
    {
        if (m_pControl && --m_pControl->count == 0)
            delete m_pControl;
        m_pControl = nullptr;
    }

    // The object is read through the shared block: one word here, and a read that finds the
    // block's object pointer cleared once the object has ended.
    CCWeakControl* m_pControl = nullptr;
};

NS_CC_END

#endif
