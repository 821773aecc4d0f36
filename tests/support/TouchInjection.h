#ifndef LANTERN_TESTS_SUPPORT_TOUCHINJECTION_H
#define LANTERN_TESTS_SUPPORT_TOUCHINJECTION_H

#include <vector>

#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace test {

/** The phases in the order of the touch dispatcher's four entry points. */
enum TouchPhase { TouchBegan, TouchMoved, TouchEnded, TouchCancelled };

/** Hands one set of the touches to the director's touch dispatcher for that phase. */
void sendTouches(TouchPhase phase, const std::vector<CCTouch*>& touches);

}  // namespace test
}  // namespace lantern

#endif
