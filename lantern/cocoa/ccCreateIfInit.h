#ifndef LANTERN_COCOA_CCCREATEIFINIT_H
#define LANTERN_COCOA_CCCREATEIFINIT_H

#include <memory>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** A create function's body: a new T handed to init, autoreleased when init succeeds, else
 *  deleted and null; deleted too when an assertion inside init unwinds. */
template <typename T, typename Init>
T* ccCreateIfInit(Init init)
{
    std::unique_ptr<T> pObject(new T());
    if (!init(pObject.get()))
        return nullptr;
    pObject->autorelease();
    return pObject.release();
}

NS_CC_END

#endif
