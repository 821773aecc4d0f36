/*
 * Ties together a display node, its data and an optional collider detector, holding each through
 * an owning pointer that the setters replace.
 */
#include "extensions/Studio/Armature/display/CCDecorativeDisplay.h"

#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCDecorativeDisplay* CCDecorativeDisplay::create()
{
    return ccCreateIfInit<CCDecorativeDisplay>([&](CCDecorativeDisplay* display) { return display->init(); });
}

CCDecorativeDisplay::CCDecorativeDisplay() {}

CCDecorativeDisplay::~CCDecorativeDisplay()
{
    // Explicit resets release the detector last, whereas implicit destruction would start with it,
    // because members are destroyed in reverse order of declaration.
    m_pDisplayData.reset();
    m_pDisplay.reset();
    m_pColliderDetector.reset();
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
    m_pDisplayData.set(this, data, "CCDecorativeDisplay::setDisplayData");
}

void CCDecorativeDisplay::setColliderDetector(CCColliderDetector* detector)
{
    m_pColliderDetector.set(this, detector, "CCDecorativeDisplay::setColliderDetector");
}

NS_CC_EXT_END
