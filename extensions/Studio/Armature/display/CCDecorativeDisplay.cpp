#include "extensions/Studio/Armature/display/CCDecorativeDisplay.h"

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

namespace {

void listDecorativeOwned(CCDecorativeDisplay* display, CCOwnedObjects& owned) { owned.add(display->getDisplay()); }

const bool s_decorativeOwnedListed = CCOwnershipWalk::addKind(&listDecorativeOwned);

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

CCDecorativeDisplay::CCDecorativeDisplay() : m_pDisplay(nullptr), m_pDisplayData(nullptr), m_pColliderDetector(nullptr)
{
}

CCDecorativeDisplay::~CCDecorativeDisplay()
{
    CC_SAFE_RELEASE(m_pDisplayData);
    CC_SAFE_RELEASE(m_pDisplay);
    CC_SAFE_RELEASE(m_pColliderDetector);
}

bool CCDecorativeDisplay::init()
{
    return true;
}

void CCDecorativeDisplay::setDisplay(CCNode* display)
{
    if (display != m_pDisplay && CCOwnershipWalk::closesRing(this, display, "CCDecorativeDisplay::setDisplay"))
        return;
    retainAndStore(m_pDisplay, display);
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
