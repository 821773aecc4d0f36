/*
 * Ties a node creator to its target and passes it the JSON and the parent node.
 */
#include "extensions/Studio/ActionTimeline/NodeCreateCallFunc.h"

namespace studio {
namespace timeline {

NodeCreateCallFunc* NodeCreateCallFunc::create(lantern::CCObject* target, SEL_NodeCreateCallFunc callback)
{
    return make<NodeCreateCallFunc>(target, callback);
}

lantern::CCNode* NodeCreateCallFunc::excute(const rapidjson::Value& json, lantern::CCNode* parent)
{
    // The target is held weakly: once it has ended this is null, and no node is made.
    lantern::CCObject* target = m_pTarget.get();
    const SEL_NodeCreateCallFunc callback = m_pCallback;
    if (target == nullptr || callback == nullptr)
        return nullptr;
    return (target->*callback)(json, parent);
}

}  // namespace timeline
}  // namespace studio
