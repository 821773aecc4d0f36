#include "cocoa/CCObject.h"

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObjectCensus.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

std::atomic<unsigned int> CCObject::uObjectCount{0};
std::atomic<int> CCObject::s_livingCount{0};
std::atomic<int> CCObject::s_createdInFrameCount{0};
std::atomic<int> CCObject::s_removedInFrameCount{0};

CCObject* CCCopying::copyWithZone(CCZone* pZone)
{
    CC_UNUSED_PARAM(pZone);
    CCAssert(0, "not implement");
    return nullptr;
}

CCObject::CCObject()
    : objectId(++uObjectCount), scriptId(0), m_uReference(1), pendingAutoreleases(0)
{
    ++s_livingCount;
    ++s_createdInFrameCount;
    if (CCObjectCensus::isEnabled())
    {
        m_uWeakBits |= kInCensus;
        CCObjectCensus::add(this);
    }
}

CCObject::~CCObject()
{
    endWeakReferences();
    if (m_uWeakBits & kInCensus)
    {
        CCObjectCensus::remove(this);
    }
    ++s_removedInFrameCount;
    --s_livingCount;
    if (pendingAutoreleases > 0)
    {
        CCPoolManager::sharedPoolManager()->removeObject(this);
    }
    CCScriptEngineProtocol* engine = ccScriptEngine();
    if (engine && (scriptId != 0 || engine->getScriptType() == kScriptTypeJavascript))
    {
        engine->removeScriptObjectByCCObject(this);
    }
}

CCObject* CCObject::copy()
{
    return copyWithZone(nullptr);
}

void CCObject::release()
{
    CCAssertOrReturn(m_uReference > 0, "reference count should greater than 0");
    --m_uReference;
    if (m_uReference == 0)
    {
        endWeakReferences();
        delete this;
    }
}

CCWeakControl* CCObject::makeWeakControl()
{
    if (m_uWeakBits & kEnding)
        return nullptr;
    CCWeakControl* control = new CCWeakControl{this, 1};
    m_uWeakBits |= reinterpret_cast<std::uintptr_t>(control);
    return control;
}

void CCObject::endWeakReferences()
{
    CCWeakControl* control = reinterpret_cast<CCWeakControl*>(m_uWeakBits & ~kFlags);
    m_uWeakBits = (m_uWeakBits & kInCensus) | kEnding;
    if (!control)
        return;
    control->object = nullptr;
    if (--control->count == 0)
        delete control;
}

void CCObject::retain()
{
    CCAssertOrReturn(m_uReference > 0, "reference count should greater than 0");
    ++m_uReference;
}

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

bool CCObject::isEqual(const CCObject* pObject)
{
    return this == pObject;
}

void CCObject::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visitObject(this);
}

NS_CC_END
