#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_PHYSICS_CCCOLLIDERDETECTOR_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_PHYSICS_CCCOLLIDERDETECTOR_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/Armature/physics/ColliderBody.h"

NS_CC_EXT_BEGIN

class CCBone;

/** The outlines of one sprite display: every contour of its texture, placed in the armature's
 *  parent space while the display is its bone's current one. */
class CCColliderDetector : public CCObject
{
public:
    static CCColliderDetector* create();
    static CCColliderDetector* create(CCBone* bone);

    CCColliderDetector();
    virtual ~CCColliderDetector();

    virtual bool init();
    virtual bool init(CCBone* bone);

    void addContourData(CCContourData* contourData);
    /** Adds the contours in order, up to the first null entry. */
    void addContourDataList(CCArray* contourDataList);

    void setActive(bool active) { m_bActive = active; }
    bool getActive() const { return m_bActive; }

    CCArray* getColliderBodyList() { return m_pColliderBodyList; }

    /** Writes every contour vertex mapped through t into its body's calculated vertices. */
    void updateTransform(CCAffineTransform& t);

    /** The bone is not held: it reads null once the bone is gone. */
    virtual CCBone* getBone();
    virtual void setBone(CCBone* bone);

protected:
    CCOwned<CCArray> m_pColliderBodyList{this};
    CCWeakRef<CCBone> m_pBone;
    bool m_bActive;
};

NS_CC_EXT_END

#endif
