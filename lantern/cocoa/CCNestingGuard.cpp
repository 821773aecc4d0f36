/*
 * Keeps one record per thread of the containers a walk is inside and the elements it has met.
 * Constructors push and destructors pop, so guards must end in reverse order; the outermost one
 * starts the counts afresh.
 */
#include "cocoa/CCNestingGuard.h"

#include <algorithm>

#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

struct WalkState
{
    /** The containers the walk is inside, outermost first; depth entries are in use. */
    const void* path[CCNestingGuard::kMaxDepth];
    unsigned depth = 0;
    unsigned elements = 0;
    bool cut = false;
};

thread_local WalkState t_walk;

}  // namespace

CCNestingGuard::CCNestingGuard(const char* walk, const void* container, unsigned elements)
{
    WalkState& w = t_walk;
    if (w.depth == 0)
    {
        w.elements = 0;
        w.cut = false;
    }
    // Refused guards count towards depth too, so it can pass the end of path.
    const void** inside = w.path + std::min(w.depth, kMaxDepth);
    const bool cycle = std::find(w.path, inside, container) != inside;
    m_bEntered = w.depth == 0 || (!cycle && w.depth < kMaxDepth && elements <= kMaxElements - w.elements);
    if (m_bEntered)
    {
        // Capped at the limit, so the subtraction above cannot wrap: an outermost container of
        // 300000 elements is recorded as 262144.
        w.elements = elements < kMaxElements - w.elements ? w.elements + elements : kMaxElements;
        w.path[w.depth] = container;
    }
    else if (!w.cut)
    {
        w.cut = true;
        if (cycle)
        {
            CCLog("%s: a container holds itself; the walk leaves it out there", walk);
        }
        else
        {
            CCLog("%s: containers nested more than %u levels deep or holding more than %u elements in all; the rest is "
                  "left out",
                  walk, kMaxDepth, kMaxElements);
        }
    }
    // Done even after a refusal, because the destructor always decrements.
    ++w.depth;
}

CCNestingGuard::~CCNestingGuard()
{
    --t_walk.depth;
}

bool CCNestingGuard::walkWasCut()
{
    return t_walk.cut;
}

NS_CC_END
