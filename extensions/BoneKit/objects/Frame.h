#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_FRAME_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_FRAME_H

#include <string>

namespace boneKit {

/** One key frame of a timeline: where it starts, how long it lasts and what it triggers. */
class Frame
{
public:
    /** Seconds from the start of the timeline. */
    float position = 0;
    /** Seconds. */
    float duration = 0;
    std::string action;
    std::string event;
    std::string sound;

    Frame() {}
    virtual ~Frame() {}
    virtual void dispose() {}

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
};

}  // namespace boneKit

#endif
