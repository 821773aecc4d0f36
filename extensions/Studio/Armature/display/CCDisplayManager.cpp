/*
 * Keeps the displays of one bone in an indexed list and puts at most one of them forward as the
 * render node. Displays come from bone data through initDisplayList, or one at a time through the
 * two addDisplay overloads. changeDisplayWithIndex then picks an entry and
 * setCurrentDecorativeDisplay carries out the switch: colliders, render node, child armature,
 * colour and type. The bone is only weakly referenced, so the operations that need it ask hasBone
 * first.
 */
#include "extensions/Studio/Armature/display/CCDisplayManager.h"

#include "base_nodes/CCOwnershipWalk.h"
#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/datas/CCArmatureDisplayData.h"
#include "extensions/Studio/Armature/datas/CCParticleDisplayData.h"
#include "extensions/Studio/Armature/datas/CCSpriteDisplayData.h"
#include "extensions/Studio/Armature/display/CCDisplayFactory.h"
#include "extensions/Studio/Armature/display/CCSkin.h"
#include "extensions/Studio/Armature/utils/CCUtilMath.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCDisplayManager* CCDisplayManager::create(CCBone* bone)
{
    return ccCreateIfInit<CCDisplayManager>([&](CCDisplayManager* manager) { return manager->init(bone); });
}

CCDisplayManager::CCDisplayManager()
    : m_eDisplayType(DISPLAY_TYPE_NONE)
    , m_pCurrentDecoDisplay(nullptr)
    , m_nCurrentIndex(-1)
    , m_bForceChangeDisplay(false)
    , m_bVisible(true)
    , m_pBone(nullptr)
{
}

CCDisplayManager::~CCDisplayManager()
{
    // The render node has an owner of its own in m_pDisplayRenderNode, so it outlives the list and
    // can still be taken off its parent below.
    m_pDecoDisplayList.reset();
    if (m_pDisplayRenderNode)
    {
        m_pDisplayRenderNode->removeFromParentAndCleanup(true);
        m_pDisplayRenderNode.reset();
    }
}

bool CCDisplayManager::init(CCBone* bone)
{
    // The manager a bone shows its displays with is that bone's for good.
    CCBone* current = m_pBone.get();
    // Refuses only while the present bone is alive and still uses this manager. The same bone may
    // come again, which rebuilds the list.
    if (current && current != bone && current->getDisplayManager() == this)
    {
        CCLog("lantern: CCDisplayManager::init: the manager shows the displays of bone \"%s\"; it is not made for "
              "another",
              current->getName().c_str());
        return false;
    }
    m_pBone = bone;
    // A null bone is accepted and leaves an empty list.
    initDisplayList(bone ? bone->getBoneData() : nullptr);
    return true;
}

void CCDisplayManager::initDisplayList(CCBoneData* boneData)
{
    // The displays go with the old list: the current one must not point into it (an init again).
    m_pCurrentDecoDisplay = nullptr;
    // With the index at -1 a later change to display 0 counts as a change. An old 0 left here
    // would make changeDisplayWithIndex return early and show nothing from the new list.
    m_nCurrentIndex = -1;
    m_pDecoDisplayList.adopt(this, ccNewIfInit<CCArray>([](CCArray* list) { return list->init(); }),
                             "CCDisplayManager::initDisplayList");
    if (!boneData)
        return;
    for (unsigned int i = 0; i < boneData->displayDataList.count(); i++)
    {
        CCDisplayData* displayData = dynamic_cast<CCDisplayData*>(boneData->displayDataList.objectAtIndex(i));
        CCDecorativeDisplay* decoDisplay = CCDecorativeDisplay::create();
        decoDisplay->setDisplayData(displayData);
        // createDisplay gets no data argument, so the data has to be on the decorative display
        // before this call.
        CCDisplayFactory::createDisplay(m_pBone.get(), decoDisplay);
        m_pDecoDisplayList->addObject(decoDisplay);
    }
}

CCDecorativeDisplay* CCDisplayManager::getDecorativeDisplayByIndex(int index)
{
    // With three entries, 0 to 2 are found, while -1 and 3 give null.
    if (!m_pDecoDisplayList || index < 0 || (unsigned int)index >= m_pDecoDisplayList->count())
        return nullptr;
    return static_cast<CCDecorativeDisplay*>(m_pDecoDisplayList->objectAtIndex(index));
}

CCDecorativeDisplay* CCDisplayManager::displayForIndex(int index)
{
    CCDecorativeDisplay* decoDisplay = getDecorativeDisplayByIndex(index);
    // An index past the end does not pad the list: with two entries, index 7 appends at position
    // 2. A negative index appends as well.
    if (!decoDisplay)
    {
        decoDisplay = CCDecorativeDisplay::create();
        m_pDecoDisplayList->addObject(decoDisplay);
    }
    return decoDisplay;
}

bool CCDisplayManager::hasBone(const char* operation) const
{
    if (!m_pBone)
        CCLog("lantern: CCDisplayManager::%s: the manager's bone is gone", operation);
    return m_pBone.get() != nullptr;
}

void CCDisplayManager::addDisplay(CCDisplayData* displayData, int index)
{
    if (!hasBone("addDisplay"))
        return;
    CCDecorativeDisplay* decoDisplay = displayForIndex(index);
    CCDisplayFactory::addDisplay(m_pBone.get(), decoDisplay, displayData);
    if (index == m_nCurrentIndex)
    {
        // The shown index got new content. Without the reset to -1, changeDisplayWithIndex would
        // see the same index and return before switching the render node.
        m_nCurrentIndex = -1;
        changeDisplayWithIndex(index, false);
    }
}

void CCDisplayManager::addDisplay(CCNode* display, int index)
{
    if (!hasBone("addDisplay"))
        return;
    // Checked before the list is touched, so a refused node leaves no new entry behind.
    if (CCOwnershipWalk::closesRing(this, display, "CCDisplayManager::addDisplay"))
        return;
    CCBone* bone = m_pBone.get();
    CCDecorativeDisplay* decoDisplay = displayForIndex(index);
    CCDisplayData* displayData = nullptr;
    if (CCSkin* skin = dynamic_cast<CCSkin*>(display))
    {
        // Gives the skin its bone first: the setSkinData calls below compute the armature
        // transform from it.
        skin->setBone(bone);
        CCSpriteDisplayData* spriteData = CCSpriteDisplayData::create();
        spriteData->displayName = skin->getDisplayName();
        displayData = spriteData;
        CCDisplayFactory::initSpriteDisplay(bone, decoDisplay, skin->getDisplayName().c_str(), skin);

        // The skin keeps the placement of the display it replaces, or of the nearest earlier one.
        CCSpriteDisplayData* source = dynamic_cast<CCSpriteDisplayData*>(decoDisplay->getDisplayData());
        // Counts from the end of the list and not from index: for an entry just appended, count -
        // 2 is the one before it. With four entries it tries 2, 1 and 0, and passes over those
        // without sprite data. The cast to int matters, since with one entry 1 - 2 must be -1 to
        // end the loop.
        for (int i = (int)m_pDecoDisplayList->count() - 2; !source && i >= 0; i--)
        {
            CCDecorativeDisplay* earlier = getDecorativeDisplayByIndex(i);
            if (earlier && earlier->getDisplayData())
                source = dynamic_cast<CCSpriteDisplayData*>(earlier->getDisplayData());
        }
        if (source)
        {
            // The placement goes to the skin for drawing and to the new record, where the next
            // skin put at this index will find it as its source.
            skin->setSkinData(source->skinData);
            spriteData->skinData.copy(&source->skinData);
        }
        else
        {
            // Even without a source the skin goes through setSkinData, because that is what
            // computes its transforms.
            CCBaseData defaults;
            skin->setSkinData(defaults);
        }
    }
    else if (dynamic_cast<CCParticleSystemQuad*>(display))
    {
        displayData = CCParticleDisplayData::create();
        // The particle system leaves its old parent and gets the armature by setParent, not
        // addChild, so it does not join the armature's children.
        display->removeFromParent();
        if (bone->getArmature())
            display->setParent(bone->getArmature());
    }
    else if (CCArmature* armature = dynamic_cast<CCArmature*>(display))
    {
        CCArmatureDisplayData* armatureData = CCArmatureDisplayData::create();
        armatureData->displayName = armature->getName();
        displayData = armatureData;
        armature->setParentBone(bone);
    }
    else
    {
        displayData = CCDisplayData::create();
    }
    // The old data is replaced only now, as the skin branch above still reads it for the
    // placement.
    decoDisplay->setDisplay(display);
    decoDisplay->setDisplayData(displayData);
    if (index == m_nCurrentIndex)
    {
        m_nCurrentIndex = -1;
        changeDisplayWithIndex(index, false);
    }
}

void CCDisplayManager::removeDisplay(int index)
{
    if (index == m_nCurrentIndex)
    {
        // m_pCurrentDecoDisplay is a plain pointer, so it is cleared while the entry still exists;
        // removing the entry first could leave it dangling.
        setCurrentDecorativeDisplay(nullptr);
        m_nCurrentIndex = -1;
    }
    // Earlier removals are not renumbered, so the current index may lie past the list.
    CCAssertOrReturn(getDecorativeDisplayByIndex(index) != nullptr, "the _index value is out of range");
    // Later entries move down by one. With displays 0, 1 and 2 and the last one current, removing
    // 0 puts the shown display at position 1 while m_nCurrentIndex stays 2.
    m_pDecoDisplayList->removeObjectAtIndex(index);
}

void CCDisplayManager::changeDisplayWithIndex(int index, bool force)
{
    if (!hasBone("changeDisplayWithIndex"))
        return;
    CCAssertOrReturn(!m_pDecoDisplayList || index < (int)m_pDecoDisplayList->count(), "the _index value is out of range");
    // Stored before the test for an unchanged index, so a call with the same index still updates
    // the flag.
    m_bForceChangeDisplay = force;
    if (index == m_nCurrentIndex)
        return;
    m_nCurrentIndex = index;
    // A negative index means that no display is shown.
    if (index < 0)
    {
        if (m_pDisplayRenderNode)
        {
            m_pDisplayRenderNode->removeFromParentAndCleanup(true);
            setCurrentDecorativeDisplay(nullptr);
        }
        return;
    }
    setCurrentDecorativeDisplay(getDecorativeDisplayByIndex(index));
}

void CCDisplayManager::setCurrentDecorativeDisplay(CCDecorativeDisplay* decoDisplay)
{
    if (!hasBone("setCurrentDecorativeDisplay"))
        return;
    CCBone* bone = m_pBone.get();
    // The old detector is switched off before the new one is switched on, so choosing the same
    // decorative display again leaves its detector active.
    if (m_pCurrentDecoDisplay && m_pCurrentDecoDisplay->getColliderDetector())
        m_pCurrentDecoDisplay->getColliderDetector()->setActive(false);

    m_pCurrentDecoDisplay = decoDisplay;
    if (m_pCurrentDecoDisplay && m_pCurrentDecoDisplay->getColliderDetector())
        m_pCurrentDecoDisplay->getColliderDetector()->setActive(true);

    CCNode* displayRenderNode = m_pCurrentDecoDisplay ? m_pCurrentDecoDisplay->getDisplay() : nullptr;
    if (m_pDisplayRenderNode)
    {
        // The bone must not keep an armature as its child once that is no longer the shown
        // display.
        if (dynamic_cast<CCArmature*>(m_pDisplayRenderNode.get()))
            bone->setChildArmature(nullptr);
        m_pDisplayRenderNode->removeFromParentAndCleanup(true);
        m_pDisplayRenderNode.reset();
    }
    // The list owns the display already: a ring through it was refused as it was given.
    if (!displayRenderNode
        || !m_pDisplayRenderNode.set(this, displayRenderNode, "CCDisplayManager::setCurrentDecorativeDisplay"))
    {
        m_eDisplayType = DISPLAY_TYPE_NONE;
        return;
    }
    if (CCArmature* armature = dynamic_cast<CCArmature*>(m_pDisplayRenderNode.get()))
    {
        bone->setChildArmature(armature);
        armature->setParentBone(bone);
    }
    else if (CCParticleSystemQuad* particle = dynamic_cast<CCParticleSystemQuad*>(m_pDisplayRenderNode.get()))
    {
        // A particle display starts over each time it becomes current.
        particle->resetSystem();
    }
    // Colour, opacity and visibility are put on the node at each switch, since setVisible, for
    // one, reaches only the node shown at the time.
    m_pDisplayRenderNode->setColor(bone->getDisplayedColor());
    m_pDisplayRenderNode->setOpacity(bone->getDisplayedOpacity());
    m_pDisplayRenderNode->setVisible(m_bVisible);
    CCDisplayData* data = m_pCurrentDecoDisplay->getDisplayData();
    // The type comes from the data, not from the node: a node without data is shown but counts as
    // DISPLAY_TYPE_NONE.
    m_eDisplayType = data ? data->displayType : DISPLAY_TYPE_NONE;
}

void CCDisplayManager::setVisible(bool visible)
{
    // With nothing shown the call is dropped and m_bVisible keeps its value, which the next
    // display then receives.
    if (!m_pDisplayRenderNode)
        return;
    m_bVisible = visible;
    m_pDisplayRenderNode->setVisible(visible);
}

// Like the three getters below, answers for the render node, or with zero when nothing is shown.
CCSize CCDisplayManager::getContentSize()
{
    return m_pDisplayRenderNode ? m_pDisplayRenderNode->getContentSize() : CCSizeZero;
}

CCRect CCDisplayManager::getBoundingBox()
{
    return m_pDisplayRenderNode ? m_pDisplayRenderNode->boundingBox() : CCRectZero;
}

CCPoint CCDisplayManager::getAnchorPoint()
{
    return m_pDisplayRenderNode ? m_pDisplayRenderNode->getAnchorPoint() : CCPointZero;
}

CCPoint CCDisplayManager::getAnchorPointInPoints()
{
    return m_pDisplayRenderNode ? m_pDisplayRenderNode->getAnchorPointInPoints() : CCPointZero;
}

bool CCDisplayManager::containPoint(CCPoint& point)
{
    if (!m_bVisible || m_nCurrentIndex < 0 || !m_pCurrentDecoDisplay || !m_pCurrentDecoDisplay->getDisplayData())
        return false;
    // Only sprite displays can be hit; armatures and particles answer false.
    if (m_pCurrentDecoDisplay->getDisplayData()->displayType != DISPLAY_TYPE_SPRITE)
        return false;
    CCNode* display = m_pCurrentDecoDisplay->getDisplay();
    if (!display)
        return false;
    // The display's child of tag 0 when it has one; a skin without children is tested itself.
    CCNode* tested = display->getChildByTag(0);
    // A child of tag 0 that is not a sprite gives false: the display itself is not tried in its
    // place.
    CCSprite* sprite = dynamic_cast<CCSprite*>(tested ? tested : display);
    return sprite && isSpriteContainPoint(sprite, point);
}

bool CCDisplayManager::containPoint(float x, float y)
{
    // The other overload takes a non-const reference and so needs a named point.
    CCPoint point(x, y);
    return containPoint(point);
}

NS_CC_EXT_END
