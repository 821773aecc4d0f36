#include "extensions/Studio/ActionTimeline/NodeCreateCallFunc.h"

namespace studio {
namespace timeline {

NodeCreateCallFunc* NodeCreateCallFunc::create(lantern::CCObject* target, SEL_NodeCreateCallFunc callback)
{
    NodeCreateCallFunc* func = new NodeCreateCallFunc();
    if (func->init(target, callback))
    {
        func->autorelease();
        return func;
    }
    delete func;
    return nullptr;
}

NodeCreateCallFunc::NodeCreateCallFunc()
    : m_pTarget(nullptr)
    , m_pCallback(nullptr)
{
}

NodeCreateCallFunc::~NodeCreateCallFunc()
{
    CC_SAFE_RELEASE(m_pTarget);
}

bool NodeCreateCallFunc::init(lantern::CCObject* target, SEL_NodeCreateCallFunc callback)
{
    if (target == nullptr)
        return false;
    target->retain();
    CC_SAFE_RELEASE(m_pTarget);
    m_pTarget = target;
    m_pCallback = callback;
    return true;
}

lantern::CCNode* NodeCreateCallFunc::excute(const rapidjson::Value& json, lantern::CCNode* parent)
{
    if (m_pTarget == nullptr || m_pCallback == nullptr)
        return nullptr;
    return (m_pTarget->*m_pCallback)(json, parent);
}

}  // namespace timeline
}  // namespace studio
