/*
 * Keeps one bone of a skeleton: its pose, its display, its place in the bone tree and its links to
 * the armature around it. The init method creates the tween, frame data, display manager and pose
 * records that the other methods use without checking, so it comes before setBoneData, setArmature
 * and update. On update, a bone combines its tween data with its rest pose and its parent's
 * result, refreshes its display, then updates its child bones, so parents are settled before
 * children. Child bones sit in the node's children list but are managed here, and links that would
 * close an ownership ring or make the chain too deep are refused.
 */
#include "extensions/Studio/Armature/CCBone.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/animation/CCTween.h"
#include "extensions/Studio/Armature/datas/CCArmatureData.h"
#include "extensions/Studio/Armature/display/CCDisplayFactory.h"
#include "extensions/Studio/Armature/utils/CCTransformHelp.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCObjectHold.h"
#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

namespace {

// Bones from this one up to its top bone, itself included; the count stops past the limit.
int chainAbove(CCBone* bone)
{
    // The result is at most kMaxChainDepth + 1, which is enough for addChildBone to see that the
    // limit is passed without walking further.
    int bones = 0;
    for (; bone && bones <= CCBone::kMaxChainDepth; bone = bone->getParentBone())
        bones++;
    return bones;
}

}  // namespace

CCArmature* CCBone::getArmature()
{
    return m_pArmature.get();
}

CCBone* CCBone::create()
{
    return create(nullptr);
}

CCBone* CCBone::create(const char* name)
{
    return ccCreateIfInit<CCBone>([&](CCBone* bone) { return bone->init(name); });
}

// The transform starts dirty so that the first update composes the pose although nothing has
// changed yet.
CCBone::CCBone()
    : m_pArmature(nullptr)
    , m_bIgnoreMovementBoneData(false)
    , m_pParentBone(nullptr)
    , m_bBoneTransformDirty(true)
    , m_tWorldTransform(CCAffineTransformMakeIdentity())
    , m_pArmatureParentBone(nullptr)
    , m_fDataVersion(0)
    , m_tBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA})
    , m_bBlendDirty(false)
{
}

// The tween is cut off while the frame data it reaches still exists, so the order of these steps
// matters.
CCBone::~CCBone()
{
    dropTween();
    m_pTweenData.reset();
    // The child-bone list is not a list of node children: the node base must not detach them.
    CC_SAFE_RELEASE_NULL(m_pChildren);
    dropDisplayManager();
    m_pWorldInfo.reset();
    m_pBoneData.reset();
    m_pChildArmature.reset();
}

bool CCBone::init()
{
    return init(nullptr);
}

// A null name leaves the current one in place. Calling this again replaces the tween, manager and
// records, after first detaching the old tween and manager from the bone.
bool CCBone::init(const char* name)
{
    if (name)
        m_sName = name;

    dropTween();
    m_pTweenData.adopt(this, new CCFrameData(), "CCBone::init");

    m_pTween.adopt(this, ccNewIfInit<CCTween>([this](CCTween* tween) { return tween->init(this); }), "CCBone::init");

    dropDisplayManager();
    m_pDisplayManager.adopt(
        this, ccNewIfInit<CCDisplayManager>([this](CCDisplayManager* manager) { return manager->init(this); }),
        "CCBone::init");

    m_pWorldInfo.adopt(this, new CCBaseData(), "CCBone::init");
    m_pBoneData.adopt(this, ccNewIfInit<CCBoneData>([](CCBoneData* data) { return data->init(); }), "CCBone::init");
    return true;
}

// Needs the display manager from init. The name and z order are taken from the record, the z order
// written straight to the field rather than through setZOrder, and the display list is rebuilt
// last from the same record.
void CCBone::setBoneData(CCBoneData* boneData)
{
    CCAssertOrReturn(boneData != nullptr, "_boneData must not be NULL");
    m_pBoneData.set(this, boneData, "CCBone::setBoneData");
    m_sName = m_pBoneData->name;
    m_nZOrder = m_pBoneData->zOrder;
    m_pDisplayManager->initDisplayList(boneData);
}

void CCBone::setDisplayManager(CCDisplayManager* manager)
{
    if (manager == m_pDisplayManager)
        return;
    // A manager shows the displays of the bone it was made for and keeps no hold on it.
    if (!manager || manager->m_pBone.get() != this)
    {
        CCLog("lantern: CCBone::setDisplayManager: %s for bone \"%s\"",
              manager ? "the manager was made for another bone" : "no manager", m_sName.c_str());
        return;
    }
    // Cut off only once kept: refused, the bone keeps the manager it has.
    CCDisplayManager* old = m_pDisplayManager;
    // Replacing the manager can drop the last reference to the old one, yet its bone pointer is
    // still read and cleared below; this hold keeps it alive until then.
    const CCObjectHold heldOld(old);
    if (!m_pDisplayManager.set(this, manager, "CCBone::setDisplayManager"))
        return;
    if (old && old->m_pBone.get() == this)
        old->m_pBone = nullptr;
}

void CCBone::dropDisplayManager()
{
    // A script may keep the manager: it no longer reaches this bone.
    if (m_pDisplayManager && m_pDisplayManager->m_pBone.get() == this)
        m_pDisplayManager->m_pBone = nullptr;
    m_pDisplayManager.reset();
}

void CCBone::dropTween()
{
    if (!m_pTween)
        return;
    // A script may keep the tween: it no longer reaches this bone or its frame data.
    m_pTween->init(nullptr);
    m_pTween.reset();
}

// The tween must exist when an armature is given. The data version and parent bone are copied
// here, so a later change in the armature reaches this bone only when it is passed on. A null
// armature clears the parent bone but leaves the tween's animation and the data version as they
// were.
void CCBone::setArmature(CCArmature* armature)
{
    m_pArmature = armature;
    if (armature)
    {
        m_pTween->setAnimation(armature->getAnimation());
        m_fDataVersion = armature->getArmatureData() ? armature->getArmatureData()->dataVersion : 0;
        m_pArmatureParentBone = armature->getParentBone();
    }
    else
    {
        m_pArmatureParentBone = nullptr;
    }
}

void CCBone::update(float delta)
{
    CCBone* const parent = m_pParentBone.get();
    CCBone* const armatureParent = m_pArmatureParentBone.get();
    // A moved parent makes this bone dirty too, since its world values are built from the
    // parent's. The bone showing the whole armature counts in the same way.
    if (parent)
        m_bBoneTransformDirty = m_bBoneTransformDirty || parent->isTransformDirty();
    if (armatureParent && !m_bBoneTransformDirty)
        m_bBoneTransformDirty = armatureParent->isTransformDirty();

    if (m_bBoneTransformDirty)
    {
        // The pose is composed in a temporary: the tween data stays relative to the rest pose.
        CCBaseData pose;
        pose.copy(m_pTweenData);
        if (m_fDataVersion >= 0.3f)
        {
            CCTransformHelp::nodeConcat(pose, *m_pBoneData);
            // Rest pose and tween each carry a full scale, so their sum counts the neutral 1
            // twice: 1 and 1 give 2, and taking 1 off brings it back to 1.
            pose.scaleX -= 1;
            pose.scaleY -= 1;
        }

        m_pWorldInfo->x = pose.x + m_obPosition.x;
        m_pWorldInfo->y = pose.y + m_obPosition.y;
        m_pWorldInfo->scaleX = pose.scaleX * m_fScaleX;
        m_pWorldInfo->scaleY = pose.scaleY * m_fScaleY;
        m_pWorldInfo->skewX = pose.skewX + m_fSkewX + m_fRotationX;
        m_pWorldInfo->skewY = pose.skewY + m_fSkewY - m_fRotationY;

        // The parent bone comes first. Only a bone without one takes the armature's parent bone
        // directly; deeper bones receive that influence through their own parents.
        if (parent)
            applyParentTransform(parent);
        else if (armatureParent)
            applyParentTransform(armatureParent);

        CCTransformHelp::nodeToMatrix(*m_pWorldInfo, m_tWorldTransform);

        CCArmature* const armature = m_pArmature.get();
        if (armatureParent && armature)
            m_tWorldTransform = CCAffineTransformConcat(m_tWorldTransform, armature->nodeToParentTransform());
    }

    // Runs even for an unchanged bone, because the display may still need the elapsed time; the
    // flag tells it whether the bone or the armature has moved.
    CCDisplayFactory::updateDisplay(this, delta,
                                    m_bBoneTransformDirty || (m_pArmature && m_pArmature->getArmatureTransformDirty()));

    if (m_pChildren)
    {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
            static_cast<CCBone*>(m_pChildren->objectAtIndex(i))->update(delta);
    }
    // Cleared only after the children have updated, since they read this flag to learn that their
    // parent moved. Clearing it earlier would leave them at their old place.
    m_bBoneTransformDirty = false;
}

// Turns a local pose into a world one: the position goes through the parent's matrix, scales
// multiply and skews add. With a parent at (10, 0) turned so that a=0, b=1, c=-1, d=0, a local (5,
// 0) becomes (10, 5). The parent must already hold this frame's values.
void CCBone::applyParentTransform(CCBone* parent)
{
    // Both coordinates are copied first, because x is overwritten before y is computed from it.
    float x = m_pWorldInfo->x;
    float y = m_pWorldInfo->y;
    const CCAffineTransform& t = parent->m_tWorldTransform;
    const CCBaseData* info = parent->m_pWorldInfo;
    m_pWorldInfo->x = x * t.a + y * t.c + info->x;
    m_pWorldInfo->y = x * t.b + y * t.d + info->y;
    m_pWorldInfo->scaleX = m_pWorldInfo->scaleX * info->scaleX;
    m_pWorldInfo->scaleY = m_pWorldInfo->scaleY * info->scaleY;
    m_pWorldInfo->skewX = m_pWorldInfo->skewX + info->skewX;
    m_pWorldInfo->skewY = m_pWorldInfo->skewY + info->skewY;
}

// From data version 0.3 the tween's z order is an offset to the bone's own: 2 on a bone at 5 gives
// 7. Older data gives the final value directly, here 2.
void CCBone::updateZOrder()
{
    if (m_fDataVersion >= 0.3f)
        setZOrder(m_pTweenData->zOrder + m_pBoneData->zOrder);
    else
        setZOrder(m_pTweenData->zOrder);
}

void CCBone::setZOrder(int zOrder)
{
    if (m_nZOrder != zOrder)
        CCNode::setZOrder(zOrder);
}

void CCBone::updateColor()
{
    CCNode* display = m_pDisplayManager->getDisplayRenderNode();
    if (!display)
        return;
    // Tween colours can overshoot 0..255 (eased, or summed from a file's offsets): clamp, never wrap.
    auto scaled = [](int displayed, int tween) {
        // Integer arithmetic rounds down: 200 with a tween of 128 gives 100. A tween of 300 on 255
        // gives 300, which is clamped to 255, and a negative tween ends at 0.
        int v = displayed * tween / 255;
        return (uint8_t)std::min(255, std::max(0, v));
    };
    ccColor3B color = {scaled(m_tDisplayedColor.r, m_pTweenData->r), scaled(m_tDisplayedColor.g, m_pTweenData->g),
                       scaled(m_tDisplayedColor.b, m_pTweenData->b)};
    display->setColor(color);
    display->setOpacity(scaled(m_uDisplayedOpacity, m_pTweenData->a));
}

void CCBone::setColor(const ccColor3B& color)
{
    CCNode::setColor(color);
    updateColor();
}

void CCBone::setOpacity(uint8_t opacity)
{
    CCNode::setOpacity(opacity);
    updateColor();
}

void CCBone::updateDisplayedColor(const ccColor3B& parentColor)
{
    // The bone's own colour is reset to white first, so the base class works from white and the
    // parent's colour, and the display then follows the result.
    m_tRealColor = ccc3(255, 255, 255);
    CCNode::updateDisplayedColor(parentColor);
    updateColor();
}

void CCBone::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_uRealOpacity = 255;
    CCNode::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCBone::setBlendFunc(const ccBlendFunc& blendFunc)
{
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst)
    {
        m_tBlendFunc = blendFunc;
        m_bBlendDirty = true;
    }
}

// Goes from the bone's matrix straight to the armature's, skipping parent bones because their
// transforms are already included. Without an armature the result is the bone's matrix alone.
CCAffineTransform CCBone::nodeToWorldTransform()
{
    CCAffineTransform armatureToWorld = m_pArmature ? m_pArmature->nodeToWorldTransform() : CCAffineTransformMakeIdentity();
    return CCAffineTransformConcat(m_tWorldTransform, armatureToWorld);
}

// Null when there is no current decorative display or it has no collider detector, so callers must
// check.
CCArray* CCBone::getColliderBodyList()
{
    CCDecorativeDisplay* decoDisplay = m_pDisplayManager->getCurrentDecorativeDisplay();
    if (decoDisplay && decoDisplay->getColliderDetector())
        return decoDisplay->getColliderDetector()->getColliderBodyList();
    return nullptr;
}

void CCBone::setChildArmature(CCArmature* armature)
{
    if (m_pChildArmature == armature
        || (armature && CCOwnershipWalk::closesRing(this, armature, "CCBone::setChildArmature")))
        return;
    // The link back to this bone is cut while the armature is still held; the set below may
    // release it.
    if (!armature && m_pChildArmature)
        m_pChildArmature->setParentBone(nullptr);
    m_pChildArmature.set(this, armature, "CCBone::setChildArmature");
}

bool CCBone::addChildBone(CCBone* child)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil", false);
    CCAssertOrReturn(!child->m_pParentBone, "child already added. It can't be added again", false);
    if (CCOwnershipWalk::closesRing(this, child, "CCBone::addChildBone"))
        return false;
    // Counts the bones from here up together with those the child brings along, so attaching a
    // ready-made subtree cannot pass the limit either. Nothing has been changed yet when it is
    // refused.
    if (chainAbove(this) + CCOwnershipWalk::nodesBelow(child, kMaxChainDepth) > kMaxChainDepth)
    {
        CCLOG("CCBone: bone %s under %s would make a bone chain longer than %d; it is not added", child->m_sName.c_str(),
              m_sName.c_str(), kMaxChainDepth);
        return false;
    }
    // The list is made on first use and retained, since the factory returns it autoreleased; the
    // destructor gives that reference back.
    if (!m_pChildren)
    {
        m_pChildren = CCArray::createWithCapacity(4);
        m_pChildren->retain();
    }
    if (!m_pChildren->containsObject(child))
    {
        m_pChildren->addObject(child);
        child->setParentBone(this);
    }
    return true;
}

// The z order and tag have no effect here.
void CCBone::addChild(CCNode* child, int zOrder, int tag)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil");
    // Its walks take every child for a bone: a plain node under it would be cast to one.
    if (CCBone* bone = dynamic_cast<CCBone*>(child))
    {
        addChildBone(bone);
        return;
    }
    CCLog("lantern: CCBone::addChild: bone \"%s\" takes child bones only; addDisplay shows a node on a bone",
          m_sName.c_str());
}

void CCBone::removeChildBone(CCBone* bone, bool recursion)
{
    if (!bone || !m_pChildren || !m_pChildren->containsObject(bone))
        return;
    // The (parent, child) pairs of the subtree, taken off in a loop, each child before its
    // parent: a parent still lists (and keeps) its bone until the bone's own children are off.
    std::vector<std::pair<CCBone*, CCBone*>> pairs(1, {this, bone});
    // Grows the list while walking it, level by level. If this bone holds A, and A holds B and C,
    // the pairs are (this, A), (A, B), (A, C), and the loop below removes C, B, then A. Without
    // recursion only the first pair exists, and the bone leaves with its subtree intact.
    for (size_t next = 0; recursion && next < pairs.size(); next++)
    {
        CCArray* children = pairs[next].second->m_pChildren;
        for (unsigned int i = 0; children && i < children->count(); i++)
            pairs.push_back({pairs[next].second, static_cast<CCBone*>(children->objectAtIndex(i))});
    }
    for (size_t i = pairs.size(); i-- > 0;)
    {
        CCBone* parent = pairs[i].first;
        CCBone* child = pairs[i].second;
        // Parent link and decorative display are cleared before the removal, which may release the
        // last reference to the child.
        child->setParentBone(nullptr);
        child->getDisplayManager()->setCurrentDecorativeDisplay(nullptr);
        parent->m_pChildren->removeObject(child);
    }
}

// Does nothing for a bone without a parent bone, such as a top bone.
void CCBone::removeFromParent(bool recursion)
{
    if (m_pParentBone)
        m_pParentBone->removeChildBone(this, recursion);
}

NS_CC_EXT_END
