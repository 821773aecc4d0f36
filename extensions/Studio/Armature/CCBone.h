#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_CCBONE_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_CCBONE_H

#include <string>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/Armature/datas/CCBoneData.h"
#include "extensions/Studio/Armature/datas/CCFrameData.h"
#include "extensions/Studio/Armature/display/CCDisplayManager.h"

NS_CC_EXT_BEGIN

class CCArmature;
class CCTween;

/** One bone of an armature: its rest pose, its tween's current frame, its displays and its
 *  place in the bone tree. The armature draws its displays; the bone is never visited. */
class CCBone : public CCNode
{
public:
    static CCBone* create();
    static CCBone* create(const char* name);

    CCBone();
    virtual ~CCBone();

    virtual bool init() override;
    virtual bool init(const char* name);

    /** Bone chains longer than this, counted in bones from a top bone, are refused. */
    static constexpr int kMaxChainDepth = 1000;

    /** Adds the child bone; false (logged) when the chain through it would be longer than
     *  kMaxChainDepth, when it owns this bone, or when it cannot be added. */
    bool addChildBone(CCBone* child);
    /** A bone's children are its child bones: a bone is added as one (addChildBone); any other
     *  node is refused with a log line (addDisplay shows a node on a bone). */
    using CCNode::addChild;
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChildBone(CCBone* bone, bool recursion);
    using CCNode::removeFromParent;
    void removeFromParent(bool recursion);
    /** The parent bone is not held: it reads null once the parent is gone. */
    void setParentBone(CCBone* parent) { m_pParentBone = parent; }
    CCBone* getParentBone() { return m_pParentBone.get(); }

    virtual void update(float delta) override;
    virtual void applyParentTransform(CCBone* parent);

    void updateZOrder();
    virtual void setZOrder(int zOrder) override;

    void updateColor();
    virtual void setColor(const ccColor3B& color) override;
    virtual void setOpacity(uint8_t opacity) override;
    virtual void updateDisplayedColor(const ccColor3B& parentColor) override;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) override;

    virtual void setTransformDirty(bool dirty) { m_bBoneTransformDirty = dirty; }
    virtual bool isTransformDirty() { return m_bBoneTransformDirty; }

    virtual void setBlendFunc(const ccBlendFunc& blendFunc);
    virtual ccBlendFunc getBlendFunc() { return m_tBlendFunc; }
    virtual void setBlendDirty(bool dirty) { m_bBlendDirty = dirty; }
    virtual bool isBlendDirty() { return m_bBlendDirty; }

    virtual CCAffineTransform nodeToArmatureTransform() { return m_tWorldTransform; }
    virtual CCAffineTransform nodeToWorldTransform() override;

    /** The collider bodies of the current display, or null. */
    virtual CCArray* getColliderBodyList();

    virtual CCBoneData* getBoneData() { return m_pBoneData; }
    virtual void setBoneData(CCBoneData* boneData);
    /** The armature is not held: it reads null once the armature is gone. */
    virtual CCArmature* getArmature();
    virtual void setArmature(CCArmature* armature);
    virtual CCArmature* getChildArmature() { return m_pChildArmature; }
    /** Keeps the armature (retained); one that owns this bone (CCOwnershipWalk) is refused and
     *  logged. */
    virtual void setChildArmature(CCArmature* armature);
    virtual CCDisplayManager* getDisplayManager() { return m_pDisplayManager; }
    /** Keeps the manager (retained) in place of the current one, which is released. A null
     *  manager, or one made for another bone, is refused and logged. */
    virtual void setDisplayManager(CCDisplayManager* manager);
    virtual bool getIgnoreMovementBoneData() { return m_bIgnoreMovementBoneData; }
    virtual void setIgnoreMovementBoneData(bool ignore) { m_bIgnoreMovementBoneData = ignore; }
    virtual CCFrameData* getTweenData() { return m_pTweenData; }
    virtual std::string getName() { return m_sName; }
    virtual void setName(const std::string& name) { m_sName = name; }
    virtual CCBaseData* getWorldInfo() { return m_pWorldInfo; }
    CCTween* getTween() { return m_pTween; }

    CCNode* getDisplayRenderNode() { return m_pDisplayManager->getDisplayRenderNode(); }
    int getDisplayRenderNodeType() { return m_pDisplayManager->getDisplayRenderNodeType(); }
    void addDisplay(CCDisplayData* displayData, int index) { m_pDisplayManager->addDisplay(displayData, index); }
    void addDisplay(CCNode* display, int index) { m_pDisplayManager->addDisplay(display, index); }
    void removeDisplay(int index) { m_pDisplayManager->removeDisplay(index); }
    void changeDisplayWithIndex(int index, bool force) { m_pDisplayManager->changeDisplayWithIndex(index, force); }

protected:
    /** Releases the display manager, which forgets this bone first. */
    void dropDisplayManager();
    /** Releases the tween, which forgets this bone and its frame data first. */
    void dropTween();
    CCOwned<CCBoneData> m_pBoneData{this};
    CCWeakRef<CCArmature> m_pArmature;
    CCOwned<CCArmature> m_pChildArmature{this};
    CCOwned<CCDisplayManager> m_pDisplayManager{this};
    bool m_bIgnoreMovementBoneData;
    /** Owned (retained); a script may retain it too. */
    CCOwned<CCTween> m_pTween{this};
    CCOwned<CCFrameData> m_pTweenData{this};
    std::string m_sName;
    CCWeakRef<CCBone> m_pParentBone;
    bool m_bBoneTransformDirty;
    CCAffineTransform m_tWorldTransform;
    CCOwned<CCBaseData> m_pWorldInfo{this};
    /** The parent bone of the armature, in another armature. */
    CCWeakRef<CCBone> m_pArmatureParentBone;
    float m_fDataVersion;
    ccBlendFunc m_tBlendFunc;
    bool m_bBlendDirty;
};

NS_CC_EXT_END

#endif
