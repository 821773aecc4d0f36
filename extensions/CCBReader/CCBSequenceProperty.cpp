/*
 * Gives every property its keyframe array at construction.
 */
#include "extensions/CCBReader/CCBSequenceProperty.h"

#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCBSequenceProperty::CCBSequenceProperty() : m_nType(0)
{
    // During construction this virtual call runs this class's init, even for a derived object.
    init();
}

CCBSequenceProperty::~CCBSequenceProperty() {}

bool CCBSequenceProperty::init()
{
    // A new array closes no ring.
    m_pKeyframes.adopt(this, ccNewIfInit<CCArray>([](CCArray* p) { return p->init(); }), "CCBSequenceProperty::init");
    return true;
}

NS_CC_EXT_END
