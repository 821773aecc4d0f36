#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_FRAMECREATECALLFUNC_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_FRAMECREATECALLFUNC_H

#include <rapidjson/document.h>

#include "cocoa/CCObject.h"
#include "extensions/Studio/ActionTimeline/TargetCallFunc.h"

namespace studio {
namespace timeline {

class Frame;

/** A frame loader: a member function making a frame from its JSON object. */
typedef Frame* (lantern::CCObject::*SEL_FrameCreateCallFunc)(const rapidjson::Value&);
#define frameCreate_selector(_SELECTOR) (::studio::timeline::SEL_FrameCreateCallFunc)(&_SELECTOR)

/** Calls one frame loader on its (retained) target. */
class FrameCreateCallFunc : public TargetCallFunc<SEL_FrameCreateCallFunc>
{
public:
    /** Null for a null target. */
    static FrameCreateCallFunc* create(lantern::CCObject* target, SEL_FrameCreateCallFunc callback);

    /** The frame the loader makes from `json`. */
    virtual Frame* excute(const rapidjson::Value& json);
};

}  // namespace timeline
}  // namespace studio

#endif
