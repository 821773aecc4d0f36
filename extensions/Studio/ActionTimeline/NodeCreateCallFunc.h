#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_NODECREATECALLFUNC_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_NODECREATECALLFUNC_H

#include <rapidjson/document.h>

#include "cocoa/CCObject.h"
#include "extensions/Studio/ActionTimeline/TargetCallFunc.h"

namespace lantern {
class CCNode;
}

namespace studio {
namespace timeline {

/** A node creator: a member function making a node from its JSON object and the parent. */
typedef lantern::CCNode* (lantern::CCObject::*SEL_NodeCreateCallFunc)(const rapidjson::Value&, lantern::CCNode*);
#define nodeCreate_selector(_SELECTOR) (::studio::timeline::SEL_NodeCreateCallFunc)(&_SELECTOR)

/** Calls one node creator on its (retained) target. */
class NodeCreateCallFunc : public TargetCallFunc<SEL_NodeCreateCallFunc>
{
public:
    /** Null for a null target. */
    static NodeCreateCallFunc* create(lantern::CCObject* target, SEL_NodeCreateCallFunc callback);

    /** The node the creator makes from `json`, under `parent` (handed through). */
    virtual lantern::CCNode* excute(const rapidjson::Value& json, lantern::CCNode* parent);
};

}  // namespace timeline
}  // namespace studio

#endif
