#include "extensions/Studio/Armature/display/CCDecorativeDisplay.h"

#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

namespace {

template <typename T>
void retainAndStore(T*& field, T* value)
{
    if (field == value)
        return;
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(field);
    field = value;
}
}  // namespace

CCDecorativeDisplay* CCDecorativeDisplay::create()
{
    return ccCreateIfInit<CCDecorativeDisplay>([&](CCDecorativeDisplay* display) { return display->init(); });
}

CCDecorativeDisplay::CCDecorativeDisplay()
    : m_pDisplayData(nullptr)
    , m_pColliderDetector(nullptr)
{
}

CCDecorativeDisplay::~CCDecorativeDisplay()
{
    CC_SAFE_RELEASE(m_pDisplayData);
    m_pDisplay.reset();
    CC_SAFE_RELEASE(m_pColliderDetector);
}

bool CCDecorativeDisplay::init()
{
    return true;
}

void CCDecorativeDisplay::setDisplay(CCNode* display)
{
    m_pDisplay.set(this, display, "CCDecorativeDisplay::setDisplay");
}

void CCDecorativeDisplay::setDisplayData(CCDisplayData* data)
{
    retainAndStore(m_pDisplayData, data);
}

void CCDecorativeDisplay::setColliderDetector(CCColliderDetector* detector)
{
    retainAndStore(m_pColliderDetector, detector);
}

NS_CC_EXT_END
