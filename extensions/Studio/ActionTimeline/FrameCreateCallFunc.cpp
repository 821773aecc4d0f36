/*
 * Ties a frame loader to its target and returns whatever frame the loader makes.
 */
#include "extensions/Studio/ActionTimeline/FrameCreateCallFunc.h"

namespace studio {
namespace timeline {

FrameCreateCallFunc* FrameCreateCallFunc::create(lantern::CCObject* target, SEL_FrameCreateCallFunc callback)
{
    return make<FrameCreateCallFunc>(target, callback);
}

Frame* FrameCreateCallFunc::excute(const rapidjson::Value& json)
{
    // The target is held weakly: once it has ended this is null, and no frame is made.
    lantern::CCObject* target = m_pTarget.get();
    const SEL_FrameCreateCallFunc callback = m_pCallback;
    if (target == nullptr || callback == nullptr)
        return nullptr;
    return (target->*callback)(json);
}

}  // namespace timeline
}  // namespace studio
