#include "extensions/Studio/ActionTimeline/TimelineActionData.h"

namespace studio {
namespace timeline {

TimelineActionData* TimelineActionData::create(int actionTag)
{
    TimelineActionData* ret = new TimelineActionData();
    if (ret->init(actionTag))
    {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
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
