/*
 * Maps contour vertices through a transform into separate result vertices, one ColliderBody for
 * each contour. addContourData prepares a result vertex for each source vertex, so updateTransform
 * only overwrites and allocates none. A detector starts inactive and ignores updates until
 * setActive(true), which CCDisplayManager calls when the display becomes current.
 */
#include "extensions/Studio/Armature/physics/CCColliderDetector.h"

#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/datas/CCContourVertex2.h"
#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

// Shared by every detector: updates run on the main thread only.
static CCPoint helpPoint;

CCBone* CCColliderDetector::getBone()
{
    return m_pBone.get();
}

CCColliderDetector* CCColliderDetector::create()
{
    return ccCreateIfInit<CCColliderDetector>([&](CCColliderDetector* detector) { return detector->init(); });
}

CCColliderDetector* CCColliderDetector::create(CCBone* bone)
{
    return ccCreateIfInit<CCColliderDetector>([&](CCColliderDetector* detector) { return detector->init(bone); });
}

CCColliderDetector::CCColliderDetector()
    : m_bActive(false)
{
}

CCColliderDetector::~CCColliderDetector()
{
    // Empties the list as well as letting go of it, so a holder of getColliderBodyList's result
    // does not keep the bodies.
    if (m_pColliderBodyList)
        m_pColliderBodyList->removeAllObjects();
    m_pColliderBodyList.reset();
}

void CCColliderDetector::setBone(CCBone* bone)
{
    m_pBone = bone;
}

bool CCColliderDetector::init()
{
    CCArray* bodies = CCArray::create();
    CCAssertOrReturn(bodies, "create m_pColliderBodyList failed!", false);
    // Running init again puts an empty list in place of the old one and its bodies.
    m_pColliderBodyList.set(this, bodies, "CCColliderDetector::init");
    return true;
}

bool CCColliderDetector::init(CCBone* bone)
{
    init();
    setBone(bone);
    return true;
}

void CCColliderDetector::addContourData(CCContourData* contourData)
{
    if (!contourData)
        return;
    ColliderBody* body = new ColliderBody(contourData);
    m_pColliderBodyList->addObject(body);
    // The list holds the body now, so it stays valid below after the reference from new is given
    // up.
    body->release();

    CCArray* calculated = body->getCalculatedVertexList();
    for (unsigned int i = 0; i < contourData->vertexList.count(); i++)
    {
        // Stays at (0, 0) until the first update while active.
        CCContourVertex2* vertex = new CCContourVertex2(0, 0);
        calculated->addObject(vertex);
        vertex->release();
    }
}

void CCColliderDetector::addContourDataList(CCArray* contourDataList)
{
    if (!contourDataList)
        return;
    for (unsigned int i = 0; i < contourDataList->count(); i++)
    {
        CCContourData* contour = dynamic_cast<CCContourData*>(contourDataList->objectAtIndex(i));
        // An entry of another type ends the loop just as a null one does: from contour, null,
        // contour only the first is added.
        if (!contour)
            break;
        addContourData(contour);
    }
}

void CCColliderDetector::updateTransform(CCAffineTransform& t)
{
    if (!m_bActive)
        return;
    for (unsigned int b = 0; b < m_pColliderBodyList->count(); b++)
    {
        ColliderBody* body = static_cast<ColliderBody*>(m_pColliderBodyList->objectAtIndex(b));
        CCArray& vertices = body->getContourData()->vertexList;
        CCArray* calculated = body->getCalculatedVertexList();
        // The vertex list may have changed since the contour was added. With five source and four
        // result vertices, four are updated.
        unsigned int n = vertices.count() < calculated->count() ? vertices.count() : calculated->count();
        for (unsigned int i = 0; i < n; i++)
        {
            CCContourVertex2* vertex = static_cast<CCContourVertex2*>(vertices.objectAtIndex(i));
            helpPoint.setPoint(vertex->x, vertex->y);
            helpPoint = __CCPointApplyAffineTransform(helpPoint, t);
            // The result never goes back into the contour, so each update starts from the original
            // outline and transforms do not pile up.
            CCContourVertex2* out = static_cast<CCContourVertex2*>(calculated->objectAtIndex(i));
            out->x = helpPoint.x;
            out->y = helpPoint.y;
        }
    }
}

NS_CC_EXT_END
