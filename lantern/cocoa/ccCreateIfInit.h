#ifndef LANTERN_COCOA_CCCREATEIFINIT_H
#define LANTERN_COCOA_CCCREATEIFINIT_H

#include <memory>
#include <type_traits>
#include <utility>

#include "cocoa/CCScopedRef.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Makes the objects of the create helpers below: a class whose constructor is private names
 *  it a friend. */
class CCCreateAccess
{
public:
    template <typename T, typename... Args>
    static T* make(Args&&... args)
    {
        return new T(std::forward<Args>(args)...);
    }
};

namespace create_if_init_detail {

template <typename T, typename = void>
struct IsSchedulable : std::false_type
{
};
template <typename T>
struct IsSchedulable<T, std::void_t<decltype(std::declval<T&>().unscheduleAllSelectors()),
                                    decltype(std::declval<T&>().stopAllActions())>> : std::true_type
{
};

/** Gives up an object whose init failed or unwound. A node's init may have scheduled it or
 *  run actions on it: those are dropped first, and the reference is released rather than the
 *  object deleted, so a holder that cannot let go at once (a scheduler in its update) frees it
 *  later instead of keeping a dangling pointer. */
template <typename T>
struct Discard
{
    T* object;
    ~Discard()
    {
        if (!object)
            return;
        if constexpr (IsSchedulable<T>::value)
        {
            object->unscheduleAllSelectors();
            object->stopAllActions();
        }
        object->release();
    }
};

}  // namespace create_if_init_detail

/** A new T (made with `args`) handed to init: the caller's own reference when init succeeds,
 *  else given up and null; given up too when an assertion inside init unwinds. For code that
 *  keeps the object itself (a cache entry, a member, an image read and dropped). */
template <typename T, typename Init, typename... Args>
T* ccNewIfInit(Init init, Args&&... args)
{
    create_if_init_detail::Discard<T> guard{CCCreateAccess::make<T>(std::forward<Args>(args)...)};
    if (!init(guard.object))
        return nullptr;
    T* object = guard.object;
    guard.object = nullptr;
    return object;
}

/** As ccNewIfInit, the reference held for the caller's scope: an image read, used and dropped. */
template <typename T, typename Init, typename... Args>
CCScopedRef<T> ccScopedIfInit(Init init, Args&&... args)
{
    return CCScopedRef<T>(ccNewIfInit<T>(init, std::forward<Args>(args)...));
}

/** A create function's body: a new T (made with `args`) handed to init, autoreleased when
 *  init succeeds, else given up and null; given up too when an assertion inside init unwinds. */
template <typename T, typename Init, typename... Args>
T* ccCreateIfInit(Init init, Args&&... args)
{
    T* object = ccNewIfInit<T>(init, std::forward<Args>(args)...);
    if (object)
        object->autorelease();
    return object;
}

NS_CC_END

#endif
