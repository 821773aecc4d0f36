/*
 * Carries the placement and ownership links that bones and slots have in common. update turns
 * origin, offset and tween into a global transform and matrix, reading the parent's finished
 * results, so a parent has to be updated before its children. setArmature moves an object between
 * member lists, while isListed searches those lists themselves to tell whether an owner still
 * holds it.
 */
#include "extensions/BoneKit/core/DBObject.h"

#include <algorithm>
#include <cmath>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"

namespace boneKit {

namespace {

// update adds the tween's scales to the origin's, so they start at 0: origin 1 plus tween 0 stays
// 1.
DBTransform neutralTween()
{
    DBTransform tween;
    tween.scaleX = 0;
    tween.scaleY = 0;
    return tween;
}

}  // namespace

DBObject::DBObject()
    : visible(true),
      hostData(nullptr),
      fixedRotation(false),
      tween(neutralTween()),
      parent(nullptr),
      scaleInheritLevel(0),
      colorChanged(false),
      armature(nullptr),
      listingArmature(nullptr),
      listingParent(nullptr),
      letGo(false)
{
    ObjectLifetime::created(this, "DBObject");
}

DBObject::~DBObject()
{
    // Weak references go null first, so the object can't be reached through them while its links
    // are reset.
    ObjectLifetime::destroyed(this);
    DBObject::dispose();
}

void DBObject::setVisible(bool value)
{
    visible = value;
}

bool DBObject::getVisible() const
{
    return visible;
}

Armature* DBObject::getArmature() const
{
    return armature;
}

void DBObject::setArmature(Armature* value)
{
    // Between the two lists the object may have no owner; this holds off its freeing until it has
    // joined the new one.
    const DeferredFreeing deferred;
    // A child's armature is its parent's: for another one the object leaves its parent first,
    // or the parent's end would reach it after its new armature freed it.
    if (parent && value != parent->armature)
    {
        parent->removeChild(this);
    }
    if (armature)
    {
        armature->removeDBObject(this);
    }
    // If addMember throws, the object is left with no armature instead of still pointing at the
    // one it left.
    armature = nullptr;
    // Joined only once the new armature's list took it (it refuses what another one lists).
    if (value)
    {
        value->addMember(this);
        armature = value;
    }
}

void DBObject::dispose()
{
    hostData = nullptr;
    parent = nullptr;
    armature = nullptr;
    fixedRotation = false;
    scaleInheritLevel = 0;
    colorChanged = false;
    global = DBTransform();
    origin = DBTransform();
    offset = DBTransform();
    tween = DBTransform();
    globalMatrix.a = globalMatrix.b = globalMatrix.c = globalMatrix.d = 0;
    globalMatrix.tx = globalMatrix.ty = 0;
}

bool DBObject::isListed() const
{
    // dispose clears armature but leaves this link, so the search still works on a disposed
    // object.
    if (const Armature* owner = listingArmature)
    {
        const auto listed = [this](const auto& members) {
            return std::find(members.begin(), members.end(), this) != members.end();
        };
        if (listed(owner->memberBones) || listed(owner->memberSlots))
        {
            return true;
        }
    }
    const Bone* owner = listingParent;
    return owner && std::find(owner->children.begin(), owner->children.end(), this) != owner->children.end();
}

void DBObject::update()
{
    // With origin 1, tween 0.5 and offset 2 the scale is (1 + 0.5) * 2 = 3.
    global.scaleX = (origin.scaleX + tween.scaleX) * offset.scaleX;
    global.scaleY = (origin.scaleY + tween.scaleY) * offset.scaleY;
    if (parent)
    {
        const float x = origin.x + offset.x + tween.x;
        const float y = origin.y + offset.y + tween.y;
        const Matrix& m = parent->globalMatrix;
        // The point goes through the parent's whole matrix, so fixedRotation and scaleInheritLevel
        // don't affect position: with a=0, b=1, c=-1, d=0 and tx=ty=5, the point (10, 0) lands at
        // (5, 15).
        globalMatrix.tx = global.x = m.a * x + m.c * y + m.tx;
        globalMatrix.ty = global.y = m.d * y + m.b * x + m.ty;
        global.skewX = origin.skewX + offset.skewX + tween.skewX;
        global.skewY = origin.skewY + offset.skewY + tween.skewY;
        if (!fixedRotation)
        {
            global.skewX += parent->global.skewX;
            global.skewY += parent->global.skewY;
        }
        if (parent->scaleMode >= scaleInheritLevel)
        {
            global.scaleX *= parent->global.scaleX;
            global.scaleY *= parent->global.scaleY;
        }
    }
    else
    {
        globalMatrix.tx = global.x = origin.x + offset.x + tween.x;
        globalMatrix.ty = global.y = origin.y + offset.y + tween.y;
        global.skewX = origin.skewX + offset.skewX + tween.skewX;
        global.skewY = origin.skewY + offset.skewY + tween.skewY;
    }
    // skewY turns the x axis and skewX the y axis; equal skews make a plain rotation.
    globalMatrix.a = global.scaleX * std::cos(global.skewY);
    globalMatrix.b = global.scaleX * std::sin(global.skewY);
    globalMatrix.c = -global.scaleY * std::sin(global.skewX);
    globalMatrix.d = global.scaleY * std::cos(global.skewX);
}

}  // namespace boneKit
