#ifndef LANTERN_EXTENSIONS_BONEKIT_CORE_DBOBJECT_H
#define LANTERN_EXTENSIONS_BONEKIT_CORE_DBOBJECT_H

#include <cstdint>
#include <string>

#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/utils/DBGeometry.h"

namespace boneKit {

class Armature;
class Bone;

/** What bones and slots share: a name, visibility, the transforms their placement is composed
 *  of, the composed global transform and matrix, the parent bone and the armature. */
class DBObject
{
public:
    bool visible;
    std::string name;
    /** Free for the embedding code; never read here. */
    void* hostData;
    /** The global skews ignore the parent's. */
    bool fixedRotation;
    DBTransform global;
    DBTransform origin;
    DBTransform offset;
    /** Added to the origin; a neutral tween has scales 0. */
    DBTransform tween;
    Bone* parent;  // back-pointer: cleared by Bone::removeChild and dispose
    Matrix globalMatrix;
    /** The parent's scale is taken when the parent's scaleMode is at least this. */
    int32_t scaleInheritLevel;
    bool colorChanged;
    /** The armature whose lists hold this bone or slot: it deletes its members when it ends. */
    Armature* armature;  // back-pointer: cleared by setArmature and dispose (the armature deletes its members)
    /** The armature and the parent bone whose lists hold this object, set and cleared by
     *  their list operations only (dispose leaves them; a parent bone's dispose clears them):
     *  isListed asks their lists. */
    Armature* listingArmature;  // back-pointer: cleared by the armature's list operations
    Bone* listingParent;  // back-pointer: cleared by the parent's list operations
    /** An armature let go of the object while a bone outside any armature held it: the bone
     *  that drops it hands it over to be freed (freeWhenUnowned). Cleared when it joins an
     *  armature. */
    bool letGo;

    DBObject();
    virtual ~DBObject();

    virtual void setVisible(bool value);
    virtual bool getVisible() const;
    virtual Armature* getArmature() const;
    /** Leaves the old armature's member lists and joins the new one's; an armature other than
     *  the parent bone's takes the object off the parent bone first. */
    virtual void setArmature(Armature* value);
    /** Back to the initial links and transforms; the name and visibility stay. */
    virtual void dispose();
    /** Whether an armature's member lists or a parent bone's children hold the object: then
     *  the owner may reach it, and only the owner may free it. */
    bool isListed() const;
    /** Composes the global transform and matrix from the parent bone's. */
    virtual void update();

    DBObject(const DBObject&) = delete;
    DBObject& operator=(const DBObject&) = delete;
};

}  // namespace boneKit

#endif
