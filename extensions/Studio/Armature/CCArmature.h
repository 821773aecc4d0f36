#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_CCARMATURE_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_CCARMATURE_H

#include <set>
#include <string>

#include "CCBlendProtocol.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "textures/CCTextureAtlas.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/Studio/Armature/datas/CCArmatureData.h"
#include "extensions/Studio/Armature/CCBone.h"

NS_CC_EXT_BEGIN

class CCBatchNode;

/** The node of one skeleton, built by name from the data manager's records. It draws its
 *  bones' displays itself, in z order, batching skin quads per texture atlas. */
class CCArmature : public CCNode, public CCBlendProtocol
{
public:
    static CCArmature* create();
    static CCArmature* create(const char* name);
    static CCArmature* create(const char* name, CCBone* parentBone);

    CCArmature();
    virtual ~CCArmature();

    virtual bool init() override;
    /** Builds the armature; refused (false, logged) for one already built and in use (in a
     *  tree, running or drawn), whose displays would lose the atlases they draw into. */
    virtual bool init(const char* name);
    virtual bool init(const char* name, CCBone* parentBone);

    virtual void addBone(CCBone* bone, const char* parentName);
    virtual CCBone* getBone(const char* name) const;
    virtual void changeBoneParent(CCBone* bone, const char* parentName);
    virtual void removeBone(CCBone* bone, bool recursion);
    CCDictionary* getBoneDic() { return m_pBoneDic; }
    /** The topmost bone whose current display contains the point, or null. */
    CCBone* getBoneAtPoint(float x, float y);

    virtual void update(float dt) override;
    virtual void onEnter() override;
    virtual void onExit() override;
    virtual void draw() override;
    virtual void visit() override;
    virtual CCRect boundingBox() override;
    virtual CCRect getCascadeBoundingBox() override;
    virtual CCAffineTransform nodeToParentTransform() override;
    virtual void updateOffsetPoint();

    virtual void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    virtual ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    /** Keeps the animation (retained) in place of the current one, which is released; the
     *  bones' tweens and the movement handler follow. A null animation, or one made for
     *  another armature, is refused and logged. */
    virtual void setAnimation(CCArmatureAnimation* animation);
    virtual CCArmatureAnimation* getAnimation() { return m_pAnimation; }

    /** The atlas for the texture: the outermost armature's, the batch node's or its own. */
    virtual CCTextureAtlas* getTexureAtlasWithTexture(CCTexture2D* texture);
    virtual void drawContour();

    virtual CCArmatureData* getArmatureData() { return m_pArmatureData; }
    virtual void setArmatureData(CCArmatureData* data);
    /** The batch node is not held: it reads null once the batch node is gone, and the skins
     *  take the armature's own atlases again. */
    virtual CCBatchNode* getBatchNode();
    virtual void setBatchNode(CCBatchNode* batchNode);
    virtual std::string getName() { return m_sName; }
    virtual void setName(const std::string& name) { m_sName = name; }
    /** The atlas being drawn into; not held: it reads null once the atlas is gone. */
    virtual CCTextureAtlas* getTextureAtlas() { return m_pAtlas.get(); }
    virtual void setTextureAtlas(CCTextureAtlas* atlas) { m_pAtlas = atlas; }
    /** The bone of another armature that shows this one; not held, like the batch node. */
    virtual CCBone* getParentBone() { return m_pParentBone.get(); }
    /** A bone this armature owns (CCOwnershipWalk) is refused and logged: the chain of parent
     *  bones would come back to it. */
    virtual void setParentBone(CCBone* parentBone);
    virtual float getVersion() { return m_fVersion; }
    virtual void setVersion(float version) { m_fVersion = version; }
    virtual bool getArmatureTransformDirty() { return m_bArmatureTransformDirty; }

    void connectMovementEventSignal(int handler);
    void disconnectMovementEventSignal();
    void onMovementEvent(CCArmature* armature, MovementEventType type, const char* movementID);
    int getScriptMovementHandler() const { return m_nScriptMovementHandler; }

    /** Whether an armature of that name is being initialised: its displays must not show it. */
    static bool isBeingBuilt(const std::string& name);

    /** Armatures shown as bone displays nest at most this deep, the outermost counted; an
     *  armature whose build goes deeper is not built, and update and draw leave out what a
     *  script nested deeper (logged once). */
    static constexpr int kMaxNestingDepth = 32;
    /** At most this many armatures are built inside one outermost armature; past it, the
     *  outermost armature is not built. */
    static constexpr int kMaxNestedArmatures = 4096;

protected:
    CCBone* createBone(const char* boneName);
    /** Draws the pending quads of the current atlas and empties it. */
    void flushAtlas();
    /** Every skin of every bone takes the atlas its texture has now. */
    void rebindSkins();
    /** Pending quads go out, the atlas pointer is cleared and the skins take their new atlases. */
    void changeAtlasOwner();
    /** The skins take new atlases when the node whose atlases they draw into (an outer
     *  armature, or the batch node) changed or is gone. */
    void followAtlasOwner();

    CCOwned<CCArmatureData> m_pArmatureData{this};
    CCWeakRef<CCBatchNode> m_pBatchNode;
    std::string m_sName;
    CCWeakRef<CCTextureAtlas> m_pAtlas;
    CCWeakRef<CCBone> m_pParentBone;
    float m_fVersion;
    bool m_bArmatureTransformDirty;
    CCOwned<CCDictionary> m_pBoneDic{this};
    CCOwned<CCArray> m_pTopBoneList{this};
    ccBlendFunc m_tBlendFunc;
    CCPoint m_tOffsetPoint;
    CCOwned<CCArmatureAnimation> m_pAnimation{this};
    CCOwned<CCDictionary> m_pTextureAtlasDic{this};
    int m_nScriptMovementHandler;

private:
    /** Cuts an animation of this armature off it (the armature lets go of it after): it no
     *  longer reaches the armature. */
    void detachAnimation(CCArmatureAnimation* animation);

    /** Bones whose creation is under way: a parent chain that comes back to one is a loop. */
    std::set<std::string> m_tBonesInCreation;
    /** The node whose atlases the skins were given (null: the armature's own), and whether it
     *  was one: a weak reference that reads null may have lost it. */
    CCWeakRef<CCNode> m_pAtlasOwner;
    bool m_bAtlasOwnerSet = false;
    /** Drawn since it was built. */
    bool m_bDrawn = false;
};

NS_CC_EXT_END

#endif
