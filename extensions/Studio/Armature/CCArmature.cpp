/*
 * Builds an armature from the data filed under its name, then steps, draws and measures its bones.
 * init makes parents before children, poses the bones from the first movement and takes the offset
 * from that pose. update runs the animation before the bones, and draw gathers sprite quads in one
 * atlas until another texture, blend function or kind of node forces a flush. Armatures shown in
 * bones take their atlases from the outer armature, or else from a batch node; followAtlasOwner
 * rebinds the skins when that owner changes. Build and walk counts are shared by all armatures.
 */
#include "extensions/Studio/Armature/CCArmature.h"

#include "cocoa/CCScopedRef.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "cocoa/CCScopedRef.h"
#include "cocoa/CCString.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "extensions/Studio/Armature/datas/CCAnimationData.h"
#include "extensions/Studio/Armature/datas/CCContourVertex2.h"
#include "extensions/Studio/Armature/datas/CCMovementBoneData.h"
#include "extensions/Studio/Armature/datas/CCMovementData.h"
#include "extensions/Studio/Armature/display/CCBatchNode.h"
#include "extensions/Studio/Armature/animation/CCTween.h"
#include "extensions/Studio/Armature/display/CCSkin.h"
#include "extensions/Studio/Armature/physics/ColliderBody.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptSupport.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureAtlas.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

namespace {
// Names of the armatures being initialised, outermost first (main thread only).
std::vector<std::string> s_armaturesInBuild;
// The armatures built inside the outermost one so far, and whether one of them was refused:
// a refusal fails every armature of that build, the outermost too.
int s_nestedInBuild = 0;
bool s_buildRefused = false;

// Whether one more armature may be built inside the outermost one; the first refusal of a
// build is logged.
bool admitNestedArmature(const std::string& name)
{
    // After the first refusal the rest of the build is turned away without another log line.
    if (s_buildRefused)
        return false;
    // The list holds the armatures under way, so its size is the number of levels already taken.
    // If the limit were 3, a fourth armature inside the third would be refused.
    if (s_armaturesInBuild.size() >= static_cast<size_t>(CCArmature::kMaxNestingDepth))
    {
        CCLOG("CCArmature: %s nests armatures deeper than %d levels (at %s); the armature is not built",
              s_armaturesInBuild.front().c_str(), CCArmature::kMaxNestingDepth, name.c_str());
        s_buildRefused = true;
    }
    else if (++s_nestedInBuild > CCArmature::kMaxNestedArmatures)
    {
        CCLOG("CCArmature: %s shows more than %d nested armatures; the armature is not built",
              s_armaturesInBuild.front().c_str(), CCArmature::kMaxNestedArmatures);
        s_buildRefused = true;
    }
    return !s_buildRefused;
}

// Whether `bone` is the armature's own bone of its name; logs the refusal of `call` otherwise.
bool holdsBone(CCArmature* armature, CCBone* bone, const char* call)
{
    // Both tests are needed: the bone must point at this armature, and the dictionary must hold
    // this very object, not another bone of the same name.
    if (bone->getArmature() == armature && armature->getBone(bone->getName().c_str()) == bone)
        return true;
    CCLog("CCArmature::%s: %s is not a bone of this armature; nothing is done", call, bone->getName().c_str());
    return false;
}

// A walk (update or draw) of an armature inside the armatures that show it: a script can nest
// armatures as displays without end, and each level takes a level of the stack.
class NestedWalk
{
public:
    // A level is taken only below the limit, and the destructor gives back only a level that was
    // taken, so the count stays right through every early return of the walk.
    NestedWalk(int& depth, const char* walk)
        : m_depth(depth)
        , m_entered(depth < CCArmature::kMaxNestingDepth)
    {
        // One flag serves updates and draws alike, so the message appears once, not in every
        // frame.
        static bool logged = false;
        if (m_entered)
            ++m_depth;
        else if (!logged)
        {
            logged = true;
            CCLog("lantern: CCArmature::%s: armatures shown inside armatures nest deeper than %d; the deeper ones are "
                  "left out",
                  walk, CCArmature::kMaxNestingDepth);
        }
    }
    ~NestedWalk()
    {
        if (m_entered)
            --m_depth;
    }
    // A copy would give the same level back twice.
    NestedWalk(const NestedWalk&) = delete;
    NestedWalk& operator=(const NestedWalk&) = delete;
    bool entered() const { return m_entered; }

private:
    int& m_depth;
    bool m_entered;
};

// Updates and draws are counted apart, so that neither uses up the levels of the other.
int s_updatesUnderWay = 0;
int s_drawsUnderWay = 0;

bool isDefaultBlend(const ccBlendFunc& blend)
{
    return blend.src == GL_ONE && blend.dst == GL_ONE_MINUS_SRC_ALPHA;
}

// The bones on the longest parent chain of the armature's bone records: a parent name that
// names no record ends a chain, and so does a loop of parent names, each of its bones counted
// once. The count stops past the bone chain limit.
int longestBoneChain(CCArmatureData* data)
{
    // Lengths already worked out, by bone name, so that ancestors shared by several bones are not
    // walked again.
    std::unordered_map<std::string, int> chainOf;
    int longest = 0;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(&data->boneDataDic, element)
    {
        // The walk up from the bone; a loop, if it comes back, starts at loopStart.
        std::vector<CCBoneData*> walk;
        std::unordered_map<std::string, size_t> onWalk;
        // SIZE_MAX means that no loop was met: the min below then yields the bone's own position.
        size_t loopStart = SIZE_MAX;
        int above = 0;
        CCBoneData* bone = static_cast<CCBoneData*>(element->getObject());
        // The walk may collect one bone more than the limit allows, which is enough to push the
        // result past the limit and end the whole search.
        while (bone && walk.size() <= static_cast<size_t>(CCBone::kMaxChainDepth))
        {
            auto known = chainOf.find(bone->name);
            if (known != chainOf.end())
            {
                above = known->second;
                break;
            }
            // Say A's parent is B, B's is C and C's is B. The walk holds A, B, C when B turns up
            // again at position 1. A then counts 3 - 0 = 3 bones, and B and C count 3 - 1 = 2
            // each.
            auto seen = onWalk.emplace(bone->name, walk.size());
            if (!seen.second)
            {
                loopStart = seen.first->second;
                break;
            }
            walk.push_back(bone);
            bone = bone->parentName.empty() ? nullptr : data->getBoneData(bone->parentName);
        }
        // Every bone of a loop has the whole loop above it.
        for (size_t i = 0; i < walk.size(); i++)
            chainOf[walk[i]->name] = above + static_cast<int>(walk.size() - std::min(i, loopStart));
        // The bone that started the walk has the longest chain on it. The walk is empty when that
        // bone's length was known from an earlier one.
        if (!walk.empty())
            longest = std::max(longest, chainOf[walk.front()->name]);
        if (longest > CCBone::kMaxChainDepth)
            break;
    }
    return longest;
}
}  // namespace

CCBatchNode* CCArmature::getBatchNode()
{
    return m_pBatchNode.get();
}

CCArmature* CCArmature::create()
{
    return create(nullptr);
}

CCArmature* CCArmature::create(const char* name)
{
    return ccCreateIfInit<CCArmature>([&](CCArmature* armature) { return armature->init(name); });
}

CCArmature* CCArmature::create(const char* name, CCBone* parentBone)
{
    return ccCreateIfInit<CCArmature>([&](CCArmature* armature) { return armature->init(name, parentBone); });
}

CCArmature::CCArmature()
    : m_pBatchNode(nullptr)
    , m_pAtlas(nullptr)
    , m_pParentBone(nullptr)
    , m_fVersion(0)
    , m_bArmatureTransformDirty(true)
    , m_tBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA})
    , m_tOffsetPoint(CCPointZero)
    , m_nScriptMovementHandler(0)
{
}

CCArmature::~CCArmature()
{
    // Comes before the animation is released, because it also clears the callback there.
    disconnectMovementEventSignal();
    // First, while the bones still own the tweens its list holds.
    detachAnimation(m_pAnimation);
    m_pAnimation.reset();
    if (m_pBoneDic)
    {
        // Particle displays only point at the armature as their parent: let them go first.
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(m_pBoneDic, element)
        {
            CCArray* list = static_cast<CCBone*>(element->getObject())->getDisplayManager()->getDecorativeDisplayList();
            for (unsigned int i = 0; list && i < list->count(); i++)
            {
                CCNode* display = static_cast<CCDecorativeDisplay*>(list->objectAtIndex(i))->getDisplay();
                // A display that is also a child of the armature in its own right keeps its parent
                // here.
                if (display && display->getParent() == this && !(m_pChildren && m_pChildren->containsObject(display)))
                    display->setParent(nullptr);
            }
        }
        m_pBoneDic->removeAllObjects();
        m_pBoneDic.reset();
    }
    if (m_pTopBoneList)
    {
        m_pTopBoneList->removeAllObjects();
        m_pTopBoneList.reset();
    }
}

void CCArmature::detachAnimation(CCArmatureAnimation* animation)
{
    if (!animation)
        return;
    // A script may still hold it: it must not call back into, or play, an armature it outlives.
    if (animation->m_pArmature.get() == this)
    {
        animation->m_pArmature = nullptr;
        // Emptied as well, so that an animation kept by a script has no tweens of these bones left
        // to step.
        if (animation->m_pTweenList)
            animation->m_pTweenList->removeAllObjects();
    }
    // Callbacks aimed at another target are left in place; only those that would reach this
    // armature are dropped.
    if (animation->m_pMovementEventTarget == this)
        animation->setMovementEventCallFunc(nullptr, nullptr);
    if (animation->m_pFrameEventTarget == this)
        animation->setFrameEventCallFunc(nullptr, nullptr);
}

void CCArmature::setAnimation(CCArmatureAnimation* animation)
{
    if (animation == m_pAnimation)
        return;
    if (!animation || animation->m_pArmature.get() != this)
    {
        CCLog("lantern: CCArmature::setAnimation: %s for armature \"%s\"",
              animation ? "the animation was made for another armature" : "no animation", m_sName.c_str());
        return;
    }
    // The tweens still name the old animation below: it stays until they have the new one.
    CCArmatureAnimation* old = m_pAnimation;
    // Setting the new animation may release the old one, which is still compared and detached
    // further down.
    const CCObjectHold heldOld(old);
    if (!m_pAnimation.set(this, animation, "CCArmature::setAnimation"))
        return;
    if (m_pBoneDic)
    {
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(m_pBoneDic, element)
        {
            // A tween that was given some other animation keeps it.
            CCTween* tween = static_cast<CCBone*>(element->getObject())->getTween();
            if (tween && tween->getAnimation() == old)
                tween->setAnimation(animation);
        }
    }
    // Carries a connected script handler over to the new animation. It must run before
    // detachAnimation, which clears the target tested here.
    if (old && m_nScriptMovementHandler && old->m_pMovementEventTarget == this)
        animation->setMovementEventCallFunc(this, movementEvent_selector(CCArmature::onMovementEvent));
    detachAnimation(old);
}

bool CCArmature::init()
{
    return init(nullptr);
}

bool CCArmature::init(const char* name, CCBone* parentBone)
{
    // Set before the build, since getTexureAtlasWithTexture asks the parent bone's armature first.
    m_pParentBone = parentBone;
    return init(name);
}

bool CCArmature::isBeingBuilt(const std::string& name)
{
    for (const std::string& n : s_armaturesInBuild)
    {
        if (n == name)
            return true;
    }
    return false;
}

bool CCArmature::init(const char* name)
{
    // A first build has no bone dictionary yet and passes. A later one goes ahead only while the
    // armature has not been drawn, is not running and has no parent.
    if (m_pBoneDic && (m_bDrawn || m_bRunning || m_pParent))
    {
        CCLog("lantern: CCArmature::init: the armature \"%s\" is in use; it is not built again", m_sName.c_str());
        return false;
    }
    removeAllChildren();

    // On a repeated init the previous animation is cut loose before it is replaced; on the first
    // there is none, and the call does nothing.
    detachAnimation(m_pAnimation);
    m_pAnimation.adopt(this, ccNewIfInit<CCArmatureAnimation>([this](CCArmatureAnimation* a) { return a->init(this); }),
                       "CCArmature::init");
    m_pBoneDic.adopt(this, new CCDictionary(), "CCArmature::init");
    m_pTopBoneList.adopt(this, ccNewIfInit<CCArray>([](CCArray* list) { return list->init(); }), "CCArmature::init");
    m_pTextureAtlasDic.adopt(this, new CCDictionary(), "CCArmature::init");

    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_sName = name ? name : "";

    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    if (!m_sName.empty())
    {
        CCAnimationData* animationData = manager->getAnimationData(m_sName.c_str());
        if (!animationData)
            CCLog("CCArmature: no animation data named \"%s\" is loaded", m_sName.c_str());
        CCAssertOrReturn(animationData, "CCAnimationData not exist! ", false);
        m_pAnimation->setAnimationData(animationData);

        CCArmatureData* armatureData = manager->getArmatureData(m_sName.c_str());
        if (!armatureData)
            CCLog("CCArmature: no armature data named \"%s\" is loaded", m_sName.c_str());
        CCAssertOrReturn(armatureData, "CCArmature: no armature data of this name is loaded", false);
        // Measured on the records before any bone exists, because createBone calls itself once for
        // each missing parent and a long chain would go just as deep.
        if (longestBoneChain(armatureData) > CCBone::kMaxChainDepth)
        {
            CCLOG("CCArmature: the bones of %s form a chain longer than %d bones; the armature is not built",
                  m_sName.c_str(), CCBone::kMaxChainDepth);
            return false;
        }
        // The outermost armature is not counted: the list is still empty when it gets here. Those
        // made while its bones are built find its name in the list and are checked.
        if (!s_armaturesInBuild.empty() && !admitNestedArmature(m_sName))
            return false;
        setArmatureData(armatureData);

        // Marks the build under way however init is left (an assertion in a nested armature's
        // init unwinds it as a Lua error); the outermost build's end clears the counts.
        struct Build
        {
            explicit Build(const std::string& name) { s_armaturesInBuild.push_back(name); }
            ~Build()
            {
                s_armaturesInBuild.pop_back();
                if (s_armaturesInBuild.empty())
                {
                    s_nestedInBuild = 0;
                    s_buildRefused = false;
                }
            }
        };
        bool refused = false;
        {
            Build build(m_sName);
            // A name left from an earlier build would look like a loop of parents to createBone.
            m_tBonesInCreation.clear();
            // Frame 0 of the first movement gives the starting pose. Bones without such a frame
            // stay as createBone left them.
            CCMovementData* firstMovement =
                animationData->movementNames.empty() ? nullptr
                                                     : animationData->getMovement(animationData->movementNames[0]);
            CCDictElement* element = nullptr;
            CCDICT_FOREACH(&armatureData->boneDataDic, element)
            {
                // Making the previous bone may have led to a refusal in a nested armature; further
                // bones would be thrown away with this one.
                if (s_buildRefused)
                    break;
                // Possibly a bone that exists already, because one of its children came first in
                // the dictionary and had it made.
                CCBone* bone = createBone(element->getStrKey());
                if (!bone || !firstMovement)
                    continue;
                CCMovementBoneData* movementBoneData = firstMovement->getMovementBoneData(bone->getName());
                if (!movementBoneData || movementBoneData->frameList.count() == 0)
                    continue;
                CCFrameData* frameData = movementBoneData->getFrameData(0);
                if (!frameData)
                    continue;
                bone->getTweenData()->copy(frameData);
                bone->changeDisplayWithIndex(frameData->displayIndex, false);
            }
            // Copied while the build is still marked: at the end of the outermost one, the
            // destructor of Build clears the flag.
            refused = s_buildRefused;
        }
        if (refused)
            return false;

        // A step of zero time puts the bones in their starting pose, which updateOffsetPoint then
        // measures. The other way round, the offset would come from bones not yet placed.
        update(0);
        updateOffsetPoint();
    }
    else
    {
        // Without a name the armature gets empty records of its own, filed under this fixed name,
        // and starts with no bones.
        m_sName = "new_armature";
        CCArmatureData* armatureData = CCArmatureData::create();
        armatureData->name = m_sName;
        CCAnimationData* animationData = CCAnimationData::create();
        animationData->name = m_sName;
        manager->addArmatureData(m_sName.c_str(), armatureData, "");
        manager->addAnimationData(m_sName.c_str(), animationData, "");
        setArmatureData(armatureData);
        m_pAnimation->setAnimationData(animationData);
    }

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// Returns the bone of this name, making it and any missing ancestors first, since addBone finds
// the parent by looking it up. A parent that is unknown, or that closes a loop, is dropped and the
// bone goes to the top. Null when the armature data has no record of the name.
CCBone* CCArmature::createBone(const char* boneName)
{
    if (CCBone* existing = getBone(boneName))
        return existing;
    CCBoneData* boneData = m_pArmatureData->getBoneData(boneName);
    if (!boneData)
        return nullptr;

    // Marks the bone while its ancestors are made. With A under B and B under A, creating A marks
    // it and asks for B; B finds A marked and becomes a top bone, and A is then attached below B.
    m_tBonesInCreation.insert(boneName);
    std::string parentName = boneData->parentName;
    if (!parentName.empty())
    {
        if (m_tBonesInCreation.count(parentName))
        {
            CCLOG("CCArmature: the parents of bone %s in %s loop back through %s; it becomes a top bone", boneName,
                  m_sName.c_str(), parentName.c_str());
            parentName.clear();
        }
        else if (!m_pArmatureData->getBoneData(parentName))
        {
            CCLOG("CCArmature: bone %s in %s names the unknown parent %s; it becomes a top bone", boneName,
                  m_sName.c_str(), parentName.c_str());
            parentName.clear();
        }
        else if (!createBone(parentName.c_str()))
        {
            parentName.clear();
        }
    }
    // The parent's creation may have reached this bone through a loop and made it already.
    CCBone* bone = getBone(boneName);
    if (!bone)
    {
        bone = CCBone::create(boneName);
        addBone(bone, parentName.c_str());
        bone->setBoneData(boneData);
        bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
    }
    m_tBonesInCreation.erase(boneName);
    return bone;
}

void CCArmature::addBone(CCBone* bone, const char* parentName)
{
    CCAssertOrReturn(bone != nullptr, "Argument must be non-nil");
    CCAssertOrReturn(m_pBoneDic->objectForKey(bone->getName()) == nullptr,
                     "bone already added. It can't be added again");
    // The dictionary's own check, before anything changes.
    CCAssertOrReturn(!bone->getName().empty(), "Invalid Argument!");
    // Tested before any list changes: a bone that already owns this armature would form a ring in
    // which each keeps the other alive.
    if (CCOwnershipWalk::closesRing(this, bone, "CCArmature::addBone"))
        return;
    // A null, empty or unknown parent name makes a top bone.
    CCBone* parent = parentName && *parentName ? getBone(parentName) : nullptr;
    // If the parent refuses the bone, it is not added to the armature at all.
    if (parent && !parent->addChildBone(bone))
        return;
    if (!parent)
        m_pTopBoneList->addObject(bone);
    bone->setArmature(this);
    m_pBoneDic->setObject(bone, bone->getName());
    // Every bone becomes a direct child of the armature, whatever its parent bone. draw,
    // boundingBox and getBoneAtPoint go through this flat list, while update starts from the top
    // bones.
    addChild(bone);
}

CCBone* CCArmature::getBone(const char* name) const
{
    if (!name || !m_pBoneDic)
        return nullptr;
    return static_cast<CCBone*>(m_pBoneDic->objectForKey(name));
}

void CCArmature::removeBone(CCBone* bone, bool recursion)
{
    CCAssertOrReturn(bone != nullptr, "bone must be added to the bone dictionary!");
    // Another armature's bone, or one of none, would take this armature's bone of its name.
    if (!holdsBone(this, bone, "removeBone"))
        return;
    bone->setArmature(nullptr);
    bone->removeFromParent(recursion);
    if (!recursion && bone->getChildren())
    {
        // The children stay in the armature; they must not point at a bone that is gone.
        CCArray* children = bone->getChildren();
        for (unsigned int i = 0; i < children->count(); i++)
            static_cast<CCBone*>(children->objectAtIndex(i))->setParentBone(nullptr);
    }
    if (m_pTopBoneList->containsObject(bone))
        m_pTopBoneList->removeObject(bone);
    // The bone releases its tween with itself: the movement player must not step it again.
    if (m_pAnimation && m_pAnimation->m_pTweenList)
        m_pAnimation->m_pTweenList->removeObject(bone->getTween());
    // The two removals below may drop the last other references, and the bone is still used
    // between them; held gives this reference back at the end.
    bone->retain();
    const CCScopedRef<CCBone> held(bone);
    m_pBoneDic->removeObjectForKey(bone->getName());
    removeChild(bone, true);
}

void CCArmature::changeBoneParent(CCBone* bone, const char* parentName)
{
    CCAssertOrReturn(bone != nullptr, "bone must be added to the bone dictionary!");
    // A foreign bone in the top bone list would be kept by a list no walk of the tree sees.
    if (!holdsBone(this, bone, "changeBoneParent"))
        return;
    if (CCBone* oldParent = bone->getParentBone())
    {
        if (oldParent->getChildren())
            oldParent->getChildren()->removeObject(bone);
        bone->setParentBone(nullptr);
    }
    if (!parentName)
        return;
    CCBone* parent = getBone(parentName);
    if (parent && parent->addChildBone(bone))
    {
        // Below a parent the bone is no longer a root, and update starts from the bones of this
        // list.
        if (m_pTopBoneList->containsObject(bone))
            m_pTopBoneList->removeObject(bone);
    }
    else if (parent)
    {
        // Refused (too long a chain): the bone stays in the tree as a top bone.
        if (!m_pTopBoneList->containsObject(bone))
            m_pTopBoneList->addObject(bone);
    }
    else
    {
        m_pTopBoneList->addObject(bone);
    }
}

CCBone* CCArmature::getBoneAtPoint(float x, float y)
{
    if (!m_pChildren)
        return nullptr;
    // Goes backwards because draw goes forwards: the bone drawn last lies on top and is hit first.
    for (int i = (int)m_pChildren->count() - 1; i >= 0; i--)
    {
        CCBone* bone = dynamic_cast<CCBone*>(m_pChildren->objectAtIndex(i));
        if (bone && bone->getDisplayManager()->containPoint(x, y))
            return bone;
    }
    return nullptr;
}

void CCArmature::setArmatureData(CCArmatureData* data)
{
    m_pArmatureData.set(this, data, "CCArmature::setArmatureData");
}

void CCArmature::update(float dt)
{
    // Beyond the nesting limit the step is skipped, and the armature stays as its last update left
    // it.
    NestedWalk nested(s_updatesUnderWay, "update");
    if (!nested.entered())
        return;
    // An event callback may remove this armature from the scene and release it.
    const CCObjectHold holdSelf(this);
    // A callback may also replace the animation while it runs.
    if (CCArmatureAnimation* animation = m_pAnimation)
    {
        const CCObjectHold holdAnimation(animation);
        animation->update(dt);
    }
    // Follows the animation, so that the bones see this step's values. The count is read anew in
    // each round, since the list may change under the loop.
    for (unsigned int i = 0; i < m_pTopBoneList->count(); i++)
        static_cast<CCBone*>(m_pTopBoneList->objectAtIndex(i))->update(dt);
    // Lowered only after the top bones have had their step; nodeToParentTransform raises it when
    // the armature's own transform is built again.
    m_bArmatureTransformDirty = false;
}

void CCArmature::onEnter()
{
    CCNode::onEnter();
    scheduleUpdate();
}

void CCArmature::onExit()
{
    CCNode::onExit();
    unscheduleUpdate();
}

CCAffineTransform CCArmature::nodeToParentTransform()
{
    // While nothing has moved, the stored matrix is returned and the flag below is not raised.
    if (!m_bTransformDirty)
        return m_sTransform;
    m_bArmatureTransformDirty = true;
    return buildNodeToParentTransform(&m_tOffsetPoint);
}

void CCArmature::updateOffsetPoint()
{
    CCRect rect = boundingBox();
    setContentSize(rect.size);
    // Where the armature's origin lies inside its box. A box starting at (-20, -10) and measuring
    // 80 by 100 gives the offset (20, 10) and the anchor (0.25, 0.1). A box without area keeps the
    // old anchor, as there is nothing to divide by.
    m_tOffsetPoint = CCPoint(-rect.origin.x, -rect.origin.y);
    if (rect.size.width != 0 && rect.size.height != 0)
        setAnchorPoint(CCPoint(m_tOffsetPoint.x / rect.size.width, m_tOffsetPoint.y / rect.size.height));
}

void CCArmature::visit()
{
    visitWithDraw(true);
}

void CCArmature::flushAtlas()
{
    CCTextureAtlas* atlas = m_pAtlas.get();
    if (!atlas)
        return;
    // The quads are removed once drawn, or the next flush would draw them a second time.
    atlas->drawQuads();
    atlas->removeAllQuads();
}

void CCArmature::draw()
{
    NestedWalk nested(s_drawsUnderWay, "draw");
    if (!nested.entered())
        return;
    // The GL state that the armature's own quads need. It is set again after another node's visit,
    // which may leave a different shader or blend function behind.
    auto setUp = [this]() {
        ccGLEnable(m_eGLServerState);
        CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node", false);
        m_pShaderProgram->use();
        m_pShaderProgram->setUniformsForBuiltins();
        ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
        return true;
    };

    // Comes before any quad is gathered, because the owner of the atlases may have changed or
    // ended since the last draw.
    followAtlasOwner();
    // From here on init refuses to build this armature again.
    m_bDrawn = true;
    // Only an armature that draws on its own sets the state here, and if that fails it draws
    // nothing. One shown in a bone is drawn within the outer armature's state.
    if (!m_pParentBone && !m_pBatchNode && !setUp())
        return;

    if (m_pChildren)
    {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
        {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            CCBone* bone = dynamic_cast<CCBone*>(child);
            if (!bone)
            {
                // The quads gathered so far belong beneath this child, so they go out before it is
                // drawn.
                flushAtlas();
                child->visit();
                setUp();
                continue;
            }
            CCNode* node = bone->getDisplayRenderNode();
            if (!node)
                continue;
            switch (bone->getDisplayRenderNodeType())
            {
            case DISPLAY_TYPE_SPRITE:
            {
                CCSkin* skin = static_cast<CCSkin*>(node);
                CCTextureAtlas* atlas = skin->getTextureAtlas();
                if (!atlas)
                    break;
                ccBlendFunc blend = bone->getBlendFunc();
                bool nonDefault = !isDefaultBlend(blend);
                // One flush draws with one texture and one blend function, so pending quads go out
                // before either changes.
                if (atlas != m_pAtlas.get() || nonDefault)
                    flushAtlas();
                m_pAtlas = atlas;
                // A full atlas is doubled before the skin is written to it; one made by
                // getTexureAtlasWithTexture grows from 4 quads to 8.
                if (atlas->getCapacity() == atlas->getTotalQuads() && !atlas->resizeCapacity(atlas->getCapacity() * 2))
                    return;
                skin->updateTransform();
                if (nonDefault)
                {
                    // The quad is drawn by itself under its own blend function, and the armature's
                    // function is put back for those that follow.
                    ccGLBlendFunc(blend.src, blend.dst);
                    flushAtlas();
                    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
                }
                break;
            }
            case DISPLAY_TYPE_ARMATURE:
            {
                CCArmature* armature = static_cast<CCArmature*>(node);
                // An inner armature that last used the same atlas can add to the pending quads,
                // which saves a flush.
                if (armature->getTextureAtlas() != m_pAtlas.get())
                    flushAtlas();
                armature->draw();
                // The inner armature does not flush at its end while it has a parent bone, so its
                // last quads may be pending. Taking over its atlas lets the next flush here draw
                // them.
                m_pAtlas = armature->getTextureAtlas();
                break;
            }
            default:
                flushAtlas();
                node->visit();
                setUp();
                break;
            }
        }
    }

    // Under a parent bone or a batch node the last quads stay in the atlas for the outer drawer.
    if (!m_pBatchNode && !m_pParentBone)
        flushAtlas();
}

CCRect CCArmature::boundingBox()
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    CCRect boundingBox = CCRectZero;
    if (m_pChildren)
    {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
        {
            CCBone* bone = dynamic_cast<CCBone*>(m_pChildren->objectAtIndex(i));
            if (!bone)
                continue;
            CCRect r = bone->getDisplayManager()->getBoundingBox();
            // A bone that shows nothing has no area; counting it would stretch the box to wherever
            // its empty rectangle lies.
            if (r.size.width == 0 || r.size.height == 0)
                continue;
            // The first rectangle sets the limits outright. Starting from zeros would pull the
            // armature's origin into every box: one from 50 to 80 would become 0 to 80.
            if (first)
            {
                minX = r.getMinX();
                minY = r.getMinY();
                maxX = r.getMaxX();
                maxY = r.getMaxY();
                first = false;
            }
            else
            {
                minX = r.getMinX() < minX ? r.getMinX() : minX;
                minY = r.getMinY() < minY ? r.getMinY() : minY;
                maxX = r.getMaxX() > maxX ? r.getMaxX() : maxX;
                maxY = r.getMaxY() > maxY ? r.getMaxY() : maxY;
            }
            boundingBox.setRect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    // The union is in the armature's own space; the result is in its parent's.
    return CCRectApplyAffineTransform(boundingBox, nodeToParentTransform());
}

CCRect CCArmature::getCascadeBoundingBox()
{
    // A stored box that has an area takes precedence over measuring.
    if (m_cascadeBoundingBox.size.width > 0 && m_cascadeBoundingBox.size.height > 0)
        return m_cascadeBoundingBox;
    CCRect box = boundingBox();
    // boundingBox has applied the armature's own transform already, so only the parent's way to
    // the world remains.
    if (m_pParent)
        return CCRectApplyAffineTransform(box, m_pParent->nodeToWorldTransform());
    return box;
}

CCTextureAtlas* CCArmature::getTexureAtlasWithTexture(CCTexture2D* texture)
{
    if (!texture)
        return nullptr;
    // The request climbs to the outer armature, or else to the batch node, so that whatever is
    // drawn together shares one atlas per texture. The order matches the choice of owner in
    // followAtlasOwner.
    if (m_pParentBone && m_pParentBone->getArmature())
        return m_pParentBone->getArmature()->getTexureAtlasWithTexture(texture);
    if (m_pBatchNode)
        return m_pBatchNode->getTexureAtlasWithTexture(texture);

    // The key is the GL texture name, so that all skins cut from one texture end up in one atlas.
    intptr_t key = texture->getName();
    CCTextureAtlas* atlas = static_cast<CCTextureAtlas*>(m_pTextureAtlasDic->objectForKey(key));
    if (!atlas)
    {
        atlas = CCTextureAtlas::createWithTexture(texture, 4);
        m_pTextureAtlasDic->setObject(atlas, key);
    }
    return atlas;
}

void CCArmature::rebindSkins()
{
    if (!m_pBoneDic)
        return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pBoneDic, element)
    {
        // Goes through every display of the bone, not just the one shown, so that a later change
        // of display finds its skin already bound to the right atlas.
        CCArray* list = static_cast<CCBone*>(element->getObject())->getDisplayManager()->getDecorativeDisplayList();
        for (unsigned int i = 0; list && i < list->count(); i++)
        {
            CCSkin* skin = dynamic_cast<CCSkin*>(static_cast<CCDecorativeDisplay*>(list->objectAtIndex(i))->getDisplay());
            if (skin)
                skin->setTextureAtlas(getTexureAtlasWithTexture(skin->getTexture()));
        }
    }
}

void CCArmature::changeAtlasOwner()
{
    // Quads already gathered are drawn before the skins move to other atlases; after that no flush
    // here would reach them.
    if (m_pAtlas && m_pAtlas->getTotalQuads() > 0)
        flushAtlas();
    m_pAtlas = nullptr;
    rebindSkins();
}

void CCArmature::followAtlasOwner()
{
    CCArmature* outer = m_pParentBone ? m_pParentBone->getArmature() : nullptr;
    CCNode* owner = outer ? static_cast<CCNode*>(outer) : m_pBatchNode.get();
    // A weak reference is null both when there was no owner and when the owner has ended; the flag
    // tells the two apart. A lost owner forces a rebind even if the new owner is null, because the
    // skins still name the old atlases.
    const bool lost = m_bAtlasOwnerSet && !m_pAtlasOwner;
    if (!lost && owner == m_pAtlasOwner.get())
        return;
    // The pending quads went with a lost owner's atlas.
    if (lost)
        m_pAtlas = nullptr;
    m_pAtlasOwner = owner;
    m_bAtlasOwnerSet = owner != nullptr;
    changeAtlasOwner();
}

void CCArmature::setBatchNode(CCBatchNode* batchNode)
{
    if (batchNode == m_pBatchNode.get())
        return;
    m_pBatchNode = batchNode;
    followAtlasOwner();
}

void CCArmature::setParentBone(CCBone* parentBone)
{
    // A parent bone inside this armature could lead getTexureAtlasWithTexture back here, and it
    // would call itself without end.
    if (parentBone && parentBone != m_pParentBone.get() && CCOwnershipWalk::owns(this, parentBone))
    {
        CCLog("lantern: CCArmature::setParentBone: armature \"%s\" owns bone \"%s\"; it is not set", m_sName.c_str(),
              parentBone->getName().c_str());
        return;
    }
    // Compared before the assignment, since followAtlasOwner is needed only after a real change.
    bool changed = parentBone != m_pParentBone.get();
    m_pParentBone = parentBone;
    if (m_pBoneDic)
    {
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(m_pBoneDic, element)
        {
            static_cast<CCBone*>(element->getObject())->setArmature(this);
        }
    }
    if (changed)
        followAtlasOwner();
}

void CCArmature::drawContour()
{
    if (!m_pBoneDic)
        return;
    std::vector<CCPoint> points;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pBoneDic, element)
    {
        CCArray* bodies = static_cast<CCBone*>(element->getObject())->getColliderBodyList();
        for (unsigned int i = 0; bodies && i < bodies->count(); i++)
        {
            CCArray* vertices = static_cast<ColliderBody*>(bodies->objectAtIndex(i))->getCalculatedVertexList();
            // The buffer is reused from body to body, so the points of the last polygon have to go
            // first.
            points.clear();
            for (unsigned int v = 0; v < vertices->count(); v++)
            {
                CCContourVertex2* vertex = static_cast<CCContourVertex2*>(vertices->objectAtIndex(v));
                points.push_back(CCPoint(vertex->x, vertex->y));
            }
            // The points form one closed outline; a body with no calculated vertices is passed
            // over.
            if (!points.empty())
                ccDrawPoly(points.data(), (unsigned int)points.size(), true);
        }
    }
}

void CCArmature::connectMovementEventSignal(int handler)
{
    // One script handler at a time: the earlier one is handed back to the script engine before its
    // number is overwritten.
    disconnectMovementEventSignal();
    m_nScriptMovementHandler = handler;
    m_pAnimation->setMovementEventCallFunc(this, movementEvent_selector(CCArmature::onMovementEvent));
}

void CCArmature::disconnectMovementEventSignal()
{
    if (m_nScriptMovementHandler)
    {
        if (m_pAnimation)
            m_pAnimation->setMovementEventCallFunc(nullptr, nullptr);
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
            engine->removeScriptHandler(m_nScriptMovementHandler);
    }
    // Zero stands for no handler, so disconnecting again, as the destructor does, changes nothing.
    m_nScriptMovementHandler = 0;
}

void CCArmature::onMovementEvent(CCArmature*, MovementEventType type, const char* movementID)
{
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    // Without an engine or a handler, or with an engine other than Lua, the event is dropped.
    if (!engine || !m_nScriptMovementHandler || engine->getScriptType() != kScriptTypeLua)
        return;
    // The handler receives the event type as a number, then the movement's name, with an empty
    // string in place of null.
    CCArray* args = CCArray::createWithCapacity(2);
    args->addObject(CCInteger::create(type));
    args->addObject(CCString::create(movementID ? movementID : ""));
    engine->executeEventWithArgs(m_nScriptMovementHandler, args);
}

NS_CC_EXT_END
