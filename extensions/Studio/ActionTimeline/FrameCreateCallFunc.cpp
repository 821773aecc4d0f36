#include "extensions/Studio/ActionTimeline/FrameCreateCallFunc.h"

namespace studio {
namespace timeline {

FrameCreateCallFunc* FrameCreateCallFunc::create(lantern::CCObject* target, SEL_FrameCreateCallFunc callback)
{
    FrameCreateCallFunc* func = new FrameCreateCallFunc();
    if (func->init(target, callback))
    {
        func->autorelease();
        return func;
    }
    delete func;
    return nullptr;
}

FrameCreateCallFunc::FrameCreateCallFunc()
    : m_pTarget(nullptr)
    , m_pCallback(nullptr)
{
}

FrameCreateCallFunc::~FrameCreateCallFunc()
{
    CC_SAFE_RELEASE(m_pTarget);
}

bool FrameCreateCallFunc::init(lantern::CCObject* target, SEL_FrameCreateCallFunc callback)
{
    if (target == nullptr)
        return false;
    target->retain();
    CC_SAFE_RELEASE(m_pTarget);
    m_pTarget = target;
    m_pCallback = callback;
    return true;
}

Frame* FrameCreateCallFunc::excute(const rapidjson::Value& json)
{
    if (m_pTarget == nullptr || m_pCallback == nullptr)
        return nullptr;
    return (m_pTarget->*m_pCallback)(json);
}

}  // namespace timeline
}  // namespace studio
