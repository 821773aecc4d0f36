/*
 * Creates the tag carrier through init, so that create hands out an object which already has its
 * tag; setActionTag can change it later.
 */
#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "cocoa/ccCreateIfInit.h"

namespace studio {
namespace timeline {

TimelineActionData* TimelineActionData::create(int actionTag)
{
    return lantern::ccCreateIfInit<TimelineActionData>([&](TimelineActionData* ret) { return ret->init(actionTag); });
}

TimelineActionData::TimelineActionData()
    : _actionTag(0)
{
}

bool TimelineActionData::init(int actionTag)
{
    _actionTag = actionTag;
    return true;
}

}  // namespace timeline
}  // namespace studio
