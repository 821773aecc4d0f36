#ifndef LANTERN_COCOA_CCNESTINGGUARD_H
#define LANTERN_COCOA_CCNESTINGGUARD_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/**
 * Bounds a walk through nested containers (a deep copy, a printout, a property-list writer),
 * which a script may have made to hold themselves: one guard per container the walk enters, on
 * the stack while the walk is inside it. The outermost container is always entered; a nested one
 * is not when it is one the walk is already inside (a cycle), when the walk is kMaxDepth levels
 * deep, or once it has met kMaxElements elements in all. The first refusal of a walk logs one
 * line that names the walk.
 */
class CCNestingGuard
{
public:
    static constexpr unsigned kMaxDepth = 128;
    static constexpr unsigned kMaxElements = 1u << 18;

    /** Enters the container of `elements` elements for the walk named `walk` (a literal). */
    CCNestingGuard(const char* walk, const void* container, unsigned elements);
    ~CCNestingGuard();

    /** May the walk go into the container? */
    bool entered() const { return m_bEntered; }
    /** Did the walk running now, or the last one, leave a container out? */
    static bool walkWasCut();

    CCNestingGuard(const CCNestingGuard&) = delete;
    CCNestingGuard& operator=(const CCNestingGuard&) = delete;

private:
    bool m_bEntered;
};

NS_CC_END

#endif
