/*
 * Shows one entry of a display list through a renderer bridge. changeDisplay picks the entry by
 * index and passes it to setDisplay, which swaps it in the bridge, restarts a child armature's
 * animation and refreshes onStage; setDisplayValue and setChildArmature instead replace the entry
 * at the current index. A change that affects drawing order only sets the armature's
 * slotOrderDirty flag. update sends the transform to the bridge only while onStage holds.
 */
#include "extensions/BoneKit/Slot.h"

#include <algorithm>
#include <stdexcept>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/IDisplayBridge.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/objects/DisplayData.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"
#include "extensions/BoneKit/core/OwnershipWalk.h"

namespace boneKit {

// currentIndex starts at −1, so setDisplayValue and setChildArmature do nothing until
// changeDisplay has picked an entry.
Slot::Slot(IDisplayBridge* displayBridge)
    : bridge(displayBridge),
      dataZOrder(0),
      frameZOrder(0),
      onStage(false),
      hidden(false),
      userZOrder(0),
      currentIndex(-1),
      blendMode("normal")
{
    ObjectLifetime::created(this, "Slot");
    scaleInheritLevel = 1;
    if (bridge && bridge->getDisplay())
    {
        bridge->updateBlendMode(blendMode);
    }
}

Slot::~Slot()
{
    // Weak references read null from here: a dispose this one runs never frees it again.
    ObjectLifetime::destroyed(this);
    Slot::dispose();
}

float Slot::getZOrder() const
{
    return dataZOrder + frameZOrder + userZOrder;
}

void Slot::setZOrder(float value)
{
    if (getZOrder() != value)
    {
        // Only the user part moves, so later frames still shift the slot: with data 3 and frame
        // 0.5, asking for 10 stores 6.5, and a frame value of 1 then gives 10.5.
        userZOrder = value - dataZOrder - frameZOrder;
        if (armature)
        {
            armature->slotOrderDirty = true;
        }
    }
}

std::string Slot::getBlendMode() const
{
    return blendMode;
}

void Slot::setBlendMode(const std::string& value)
{
    if (blendMode != value)
    {
        blendMode = value;
        if (bridge && bridge->getDisplay())
        {
            bridge->updateBlendMode(blendMode);
        }
    }
}

Object* Slot::entryAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= displayList.size())
    {
        return nullptr;
    }
    return displayList[static_cast<size_t>(index)];
}

Object* Slot::getDisplay() const
{
    Object* entry = entryAt(currentIndex);
    if (Armature* child = dynamic_cast<Armature*>(entry))
    {
        return child->getDisplay();
    }
    return entry;
}

Object* Slot::replaceEntry(Object* value, const char* setter)
{
    Object*& entry = displayList[static_cast<size_t>(currentIndex)];
    if (value == entry)
    {
        return nullptr;
    }
    if (value && value->owner)
    {
        throw std::invalid_argument("the display already has an owner");
    }
    OwnershipWalk::refuseRing(this, value, setter);
    Object* dropped = entry;
    entry = value;
    if (value)
    {
        value->owner = this;
    }
    // What the slot dropped is deleted once no other index lists it.
    const bool listed = std::find(displayList.begin(), displayList.end(), dropped) != displayList.end();
    // With the list [A, A] at index 0, putting in B gives [B, A]; A is still listed, so null is
    // returned and A lives on.
    return dropped && dropped->owner == this && !listed ? dropped : nullptr;
}

void Slot::setDisplayValue(Object* value)
{
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= displayList.size())
    {
        return;
    }
    Object* dropped = replaceEntry(value, "Slot::setDisplayValue");
    setDisplay(value);
    delete dropped;
}

void Slot::refreshOnStage()
{
    onStage = !hidden && bridge && bridge->getDisplay();
}

void Slot::setDisplay(Object* display)
{
    if (!bridge)
    {
        return;
    }
    if (bridge->getDisplay())
    {
        bridge->setDisplay(display);
    }
    else
    {
        // The bridge had no display so far, so the new one must be added to the container as well
        // as set. Without an armature there is no container yet, and setArmature adds the display
        // later.
        bridge->setDisplay(display);
        if (armature)
        {
            bridge->addDisplay(armature->getDisplay(), -1);
            armature->slotOrderDirty = true;
        }
    }
    updateChildArmatureAnimation();
    refreshOnStage();
    if (onStage)
    {
        bridge->updateBlendMode(blendMode);
    }
}

Armature* Slot::getChildArmature() const
{
    return dynamic_cast<Armature*>(entryAt(currentIndex));
}

void Slot::setChildArmature(Armature* value)
{
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= displayList.size())
    {
        return;
    }
    // Null empties the entry, as setDisplayValue does: the bridge lets go of what it dropped.
    Object* dropped = replaceEntry(value, "Slot::setChildArmature");
    setDisplay(value ? value->getDisplay() : nullptr);
    delete dropped;
}

void Slot::setDisplayList(const std::vector<Object*>& value)
{
    for (Object* entry : value)
    {
        OwnershipWalk::refuseRing(this, entry, "Slot::setDisplayList");
    }
    // Old entries are released before new ones are claimed; in the other order an object in both
    // lists would end without an owner.
    for (Object* entry : displayList)
    {
        if (entry && entry->owner == this)
        {
            entry->owner = nullptr;
        }
    }
    displayList.resize(value.size());
    for (size_t i = value.size(); i-- > 0;)
    {
        displayList[i] = value[i];
        if (value[i])
        {
            value[i]->owner = this;
        }
    }
    if (currentIndex >= 0)
    {
        const int32_t index = currentIndex;
        // Set to −1 so that changeDisplay sees a new index and shows the entry from the new list.
        // It also fits the index to that list: 4 with two entries becomes 1.
        currentIndex = -1;
        changeDisplay(index);
    }
}

void Slot::changeDisplay(int32_t displayIndex)
{
    if (!bridge)
    {
        return;
    }
    if (displayIndex < 0)
    {
        // currentIndex is kept while hidden, so a later call with the same index adds the display
        // back without setting it anew.
        if (!hidden)
        {
            hidden = true;
            bridge->removeDisplay();
            updateChildArmatureAnimation();
        }
    }
    else
    {
        bool shownAgain = false;
        if (hidden)
        {
            hidden = false;
            if (armature)
            {
                bridge->addDisplay(armature->getDisplay(), -1);
                armature->slotOrderDirty = true;
            }
            shownAgain = true;
        }
        // With three entries, index 5 becomes 2. For an empty list the index is kept as given and
        // entryAt answers null.
        if (!displayList.empty() && static_cast<size_t>(displayIndex) >= displayList.size())
        {
            displayIndex = static_cast<int32_t>(displayList.size()) - 1;
        }
        if (displayIndex != currentIndex)
        {
            currentIndex = displayIndex;
            Object* entry = entryAt(currentIndex);
            if (Armature* child = dynamic_cast<Armature*>(entry))
            {
                entry = child->getDisplay();
            }
            setDisplay(entry);
            // displayData may be shorter than the display list or hold null; the slot then keeps
            // its former origin.
            if (static_cast<size_t>(currentIndex) < displayData.size() && displayData[currentIndex])
            {
                origin = displayData[currentIndex]->transform;
            }
        }
        else if (shownAgain)
        {
            // setDisplay did not run for an unchanged index, so the child animation stopped by
            // hiding is started here.
            updateChildArmatureAnimation();
        }
    }
    refreshOnStage();
}

void Slot::updateChildArmatureAnimation()
{
    Armature* child = getChildArmature();
    if (!child)
    {
        return;
    }
    Animation* animation = child->getAnimation();
    if (!animation)
    {
        return;
    }
    if (hidden)
    {
        animation->stop();
        // Forgetting the last animation makes a later play() start the first clip rather than
        // resume the old one.
        animation->clearLastAnimationState();
        return;
    }
    Animation* own = armature ? armature->getAnimation() : nullptr;
    const std::string last = own ? own->getLastAnimationName() : std::string();
    if (!last.empty() && animation->hasAnimation(last))
    {
        animation->gotoAndPlay(last);
    }
    else
    {
        animation->play();
    }
}

void Slot::setVisible(bool value)
{
    if (visible != value)
    {
        visible = value;
        updateVisible(visible);
    }
}

void Slot::updateVisible(bool value)
{
    if (parent && bridge)
    {
        bridge->setVisible(parent->getVisible() && visible && value);
    }
}

void Slot::setArmature(Armature* value)
{
    OwnershipWalk::refuseRing(value, this, "Slot::setArmature");
    const DeferredFreeing deferred;
    // Runs first, since the code below reads the armature field it updates.
    DBObject::setArmature(value);
    if (!bridge)
    {
        return;
    }
    if (armature)
    {
        armature->slotOrderDirty = true;
        bridge->addDisplay(armature->getDisplay(), -1);
    }
    else
    {
        bridge->removeDisplay();
    }
}

void Slot::dispose()
{
    const DeferredFreeing deferred;
    // A null bridge also marks a slot already disposed, so the call from the destructor does
    // nothing after an earlier dispose.
    if (!bridge)
    {
        return;
    }
    DBObject::dispose();
    // The bridge goes first: it may still hold one of the displays deleted below.
    delete bridge;
    bridge = nullptr;
    for (Object* entry : displayList)
    {
        delete entry;
    }
    displayList.clear();
    displayData.clear();
}

void Slot::update()
{
    DBObject::update();
    if (!onStage || !bridge)
    {
        return;
    }
    if (parent)
    {
        const float px = parent->tweenPivot.x;
        const float py = parent->tweenPivot.y;
        // The pivot is given in the bone's axes, so it is turned and scaled by the bone's matrix
        // without its translation: a = d = 2, b = c = 0 and a pivot of (5, 1) move the slot by
        // (10, 2).
        if (px != 0 || py != 0)
        {
            const Matrix& m = parent->globalMatrix;
            globalMatrix.tx += m.a * px + m.c * py;
            globalMatrix.ty += m.b * px + m.d * py;
        }
    }
    bridge->updateTransform(globalMatrix, global);
}

}  // namespace boneKit
