/*
 * Creates the record that ties one parallax child to its ratio and offset; the child starts as
 * null and is filled in afterwards by CCParallaxNode::addChild.
 */
#include "tilemap_parallax_nodes/CCPointObject.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCPointObject::CCPointObject()
    : m_pChild(nullptr)
{
}

CCPointObject* CCPointObject::pointWithCCPoint(CCPoint ratio, CCPoint offset)
{
    return ccCreateIfInit<CCPointObject>([&](CCPointObject* record) {
        record->initWithCCPoint(ratio, offset);
        return true;
    });
}

bool CCPointObject::initWithCCPoint(CCPoint ratio, CCPoint offset)
{
    m_tRatio = ratio;
    m_tOffset = offset;
    m_pChild = nullptr;
    return true;
}

NS_CC_END
