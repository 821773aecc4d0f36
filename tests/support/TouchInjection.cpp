/*
 * Packs the touches into one set and passes it, with a null event, to the dispatcher entry point
 * for the phase. The set's own reference is dropped after the dispatch, while the caller keeps its
 * references to the touches.
 */
#include "support/TouchInjection.h"

#include "CCDirector.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace lantern {
namespace test {

void sendTouches(TouchPhase phase, const std::vector<CCTouch*>& touches)
{
    CCSet* set = new CCSet();
    for (CCTouch* t : touches)
        set->addObject(t);
    CCTouchDispatcher* d = CCDirector::sharedDirector()->getTouchDispatcher();
    switch (phase) {
    case TouchBegan: d->touchesBegan(set, nullptr); break;
    case TouchMoved: d->touchesMoved(set, nullptr); break;
    case TouchEnded: d->touchesEnded(set, nullptr); break;
    case TouchCancelled: d->touchesCancelled(set, nullptr); break;
    }
    set->release();
}

}  // namespace test
}  // namespace lantern
