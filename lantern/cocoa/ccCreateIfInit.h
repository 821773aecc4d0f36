#ifndef LANTERN_COCOA_CCCREATEIFINIT_H
#define LANTERN_COCOA_CCCREATEIFINIT_H

#include <type_traits>
#include <utility>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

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

/** A create function's body: a new T handed to init, autoreleased when init succeeds, else
 *  given up and null; given up too when an assertion inside init unwinds. */
template <typename T, typename Init>
T* ccCreateIfInit(Init init)
{
    create_if_init_detail::Discard<T> guard{new T()};
    if (!init(guard.object))
        return nullptr;
    T* object = guard.object;
    guard.object = nullptr;
    object->autorelease();
    return object;
}

NS_CC_END

#endif
