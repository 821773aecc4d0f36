#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_SLOTDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_SLOTDATA_H

#include <string>
#include <vector>

#include "extensions/BoneKit/objects/DisplayData.h"

namespace boneKit {

class SlotData
{
public:
    std::string name;
    /** The name of the bone that carries the slot. */
    std::string parent;
    float zOrder = 0;
    std::string blendMode = "normal";
    /** Owned, in document order. */
    std::vector<DisplayData*> displayDataList;

    SlotData() {}
    virtual ~SlotData();
    void dispose();

    void addDisplayData(DisplayData* displayData) { displayDataList.push_back(displayData); }

    SlotData(const SlotData&) = delete;
    SlotData& operator=(const SlotData&) = delete;
};

}  // namespace boneKit

#endif
