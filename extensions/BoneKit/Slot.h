#ifndef LANTERN_EXTENSIONS_BONEKIT_SLOT_H
#define LANTERN_EXTENSIONS_BONEKIT_SLOT_H

#include <cstdint>
#include <string>
#include <vector>

#include "extensions/BoneKit/core/DBObject.h"

namespace boneKit {

class DisplayData;
class IDisplayBridge;
class Object;

/** Shows at most one of its displays (images or child armatures) through its bridge, in step
 *  with its bone. */
class Slot : public DBObject
{
public:
    /** Not owned; entry i gives the origin used while display i is shown. */
    std::vector<DisplayData*> displayData;
    /** Owned. */
    IDisplayBridge* bridge;
    float dataZOrder;
    float frameZOrder;
    /** Not hidden and the bridge has a display. */
    bool onStage;
    /** Hidden by a negative display index. */
    bool hidden;
    float userZOrder;
    int32_t currentIndex;
    std::string blendMode;
    /** Display objects and child armatures; owned. */
    std::vector<Object*> displayList;  // owning

    explicit Slot(IDisplayBridge* displayBridge);
    virtual ~Slot();

    float getZOrder() const;
    void setZOrder(float value);
    std::string getBlendMode() const;
    void setBlendMode(const std::string& value);

    /** The shown entry; a child armature gives its display. */
    Object* getDisplay() const;
    /** Replaces the shown entry and shows it, deleting the entry replaced; throws
     *  std::invalid_argument for an object that has an owner (another slot, armature or node, or
     *  this slot at another index) and for an armature that owns this slot. */
    void setDisplayValue(Object* value);
    void setDisplay(Object* display);
    Armature* getChildArmature() const;
    /** Replaces the shown entry as setDisplayValue does (null empties it) and shows the child's
     *  display; throws as setDisplayValue does. */
    void setChildArmature(Armature* value);
    /** Throws std::invalid_argument, changing nothing, when an entry owns this slot. */
    void setDisplayList(const std::vector<Object*>& value);
    /** A negative index hides the slot; an index past the end shows the last entry. */
    void changeDisplay(int32_t displayIndex);
    void updateChildArmatureAnimation();

    void setVisible(bool value) override;
    void updateVisible(bool value);
    void setArmature(Armature* value) override;
    void dispose() override;
    void update() override;

private:
    /** The entry at the index, or null. */
    Object* entryAt(int32_t index) const;
    /** Puts the object at the current index, which must exist, taking ownership of it; answers
     *  the entry dropped, for the caller to delete once the bridge no longer shows it. Throws,
     *  changing nothing, for an object with an owner and for one that owns this slot. */
    Object* replaceEntry(Object* value, const char* setter);
    void refreshOnStage();
};

}  // namespace boneKit

#endif
