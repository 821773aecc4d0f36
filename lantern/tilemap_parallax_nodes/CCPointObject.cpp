#include "tilemap_parallax_nodes/CCPointObject.h"

NS_CC_BEGIN

CCPointObject::CCPointObject()
    : m_pChild(nullptr)
{
}

CCPointObject* CCPointObject::pointWithCCPoint(CCPoint ratio, CCPoint offset)
{
    CCPointObject* record = new CCPointObject();
    record->initWithCCPoint(ratio, offset);
    record->autorelease();
    return record;
}

bool CCPointObject::initWithCCPoint(CCPoint ratio, CCPoint offset)
{
    m_tRatio = ratio;
    m_tOffset = offset;
    m_pChild = nullptr;
    return true;
}

NS_CC_END
