#ifndef LANTERN_COCOA_CCSCOPEDREF_H
#define LANTERN_COCOA_CCSCOPEDREF_H

#include <cstddef>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** One reference held for a scope and released however the scope is left, an assertion that
 *  unwinds included. handOver() gives the reference to the caller instead; there is no
 *  release(), so handing a reference over and dropping it (`ref->release()`, the object's own)
 *  never read alike. Moves, never copies. */
template <typename T>
class CCScopedRef
{
public:
    CCScopedRef() = default;
    CCScopedRef(std::nullptr_t) {}
    /** Takes over the caller's reference to `object` (null: none). */
    explicit CCScopedRef(T* object) : m_pObject(object) {}
    CCScopedRef(CCScopedRef&& other) noexcept : m_pObject(other.handOver()) {}
    CCScopedRef& operator=(CCScopedRef&& other) noexcept
    {
        reset(other.handOver());
        return *this;
    }
    CCScopedRef(const CCScopedRef&) = delete;
    CCScopedRef& operator=(const CCScopedRef&) = delete;
    ~CCScopedRef() { reset(); }

    T* get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

    /** Holds `object` (null: none) and releases the reference held before. */
    void reset(T* object = nullptr)
    {
        T* old = m_pObject;
        m_pObject = object;
        if (old)
            old->release();
    }
    /** Gives the reference up without releasing it and returns the object: the caller owns
     *  that reference now. */
    T* handOver()
    {
        T* object = m_pObject;
        m_pObject = nullptr;
        return object;
    }

private:
    T* m_pObject = nullptr;
};

NS_CC_END

#endif
