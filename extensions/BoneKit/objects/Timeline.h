#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TIMELINE_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_TIMELINE_H

#include <vector>

#include "extensions/BoneKit/objects/Frame.h"

namespace boneKit {

/** Key frames in time order, owned. */
class Timeline
{
public:
    std::vector<Frame*> frameList;  // owning
    /** Seconds. */
    float duration = 0;
    float scale = 1;

    Timeline() {}
    virtual ~Timeline();
    /** Disposes and deletes every frame. */
    virtual void dispose();

    void addFrame(Frame* frame) { frameList.push_back(frame); }

    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;
};

}  // namespace boneKit

#endif
