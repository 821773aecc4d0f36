#ifndef LANTERN_ACTIONS_ACTIONFOLD_H
#define LANTERN_ACTIONS_ACTIONFOLD_H

#include <cstdarg>

#include "actions/ExtraAction.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

/** Builds a two-action composite T from a list, folding from the left: T(T(T(a, b), c), d).
 *  One action is paired with an ExtraAction; an empty list gives null. */
template <typename T>
T* ccFoldActionList(CCFiniteTimeAction* pFirst, va_list args)
{
    if (!pFirst)
    {
        return nullptr;
    }
    CCFiniteTimeAction* pNow = va_arg(args, CCFiniteTimeAction*);
    if (!pNow)
    {
        return T::createWithTwoActions(pFirst, ExtraAction::create());
    }
    CCFiniteTimeAction* pPrev = pFirst;
    while (pNow && pPrev)
    {
        pPrev = T::createWithTwoActions(pPrev, pNow);
        pNow = va_arg(args, CCFiniteTimeAction*);
    }
    return static_cast<T*>(pPrev);
}

/** The same for an array, in array order (its count is read on every pass). The fold nests one
 *  level per action: an array longer than kCCActionMaxNesting is refused (null), with a log line
 *  naming `what` and the limit. */
template <typename T> T* ccFoldActionArray(CCArray* pActions, const char* what)
{
    if (!pActions || pActions->count() == 0)
    {
        return nullptr;
    }
    if (pActions->count() > kCCActionMaxNesting)
    {
        CCLog("%s: an array of %u actions nests past kCCActionMaxNesting (%u levels); it is refused", what,
              pActions->count(), kCCActionMaxNesting);
        return nullptr;
    }
    CCFiniteTimeAction* pPrev = static_cast<CCFiniteTimeAction*>(pActions->objectAtIndex(0));
    if (pActions->count() == 1)
    {
        return T::createWithTwoActions(pPrev, ExtraAction::create());
    }
    for (unsigned int i = 1; i < pActions->count() && pPrev; ++i)
    {
        pPrev = T::createWithTwoActions(pPrev, static_cast<CCFiniteTimeAction*>(pActions->objectAtIndex(i)));
    }
    return static_cast<T*>(pPrev);
}

NS_CC_END

#endif
