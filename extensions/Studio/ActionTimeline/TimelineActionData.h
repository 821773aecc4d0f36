#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TIMELINEACTIONDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_TIMELINEACTIONDATA_H

#include "cocoa/CCObject.h"

namespace studio {
namespace timeline {

/** A node's user object carrying the action tag its timelines use to find it. */
class TimelineActionData : public lantern::CCObject
{
public:
    /** A new autoreleased object holding the tag. */
    static TimelineActionData* create(int actionTag);

    TimelineActionData();

    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual bool init(int actionTag);

protected:
    int _actionTag;
};

}  // namespace timeline
}  // namespace studio

#endif
