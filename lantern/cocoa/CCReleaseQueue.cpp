/*
 * Turns the nested releases of ending containers into a loop: while the thread's flag is set,
 * inner calls queue last references in the outermost call's local vector.
 */
#include "cocoa/CCReleaseQueue.h"

#include <vector>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

namespace {

thread_local bool t_releasing = false;
thread_local std::vector<CCObject*>* t_waiting = nullptr;

}  // namespace

void CCReleaseQueue::release(CCObject* object)
{
    if (!object)
        return;
    if (t_releasing)
    {
        // Only a last release waits; any other ends nothing.
        if (object->isSingleReference())
            t_waiting->push_back(object);
        else
            object->release();
        return;
    }
    std::vector<CCObject*> waiting;
    t_waiting = &waiting;
    t_releasing = true;
    object->release();
    while (!waiting.empty())
    {
        CCObject* next = waiting.back();
        // Popped before the release, which may itself push onto this vector.
        waiting.pop_back();
        next->release();
    }
    t_releasing = false;
    t_waiting = nullptr;
}

NS_CC_END
