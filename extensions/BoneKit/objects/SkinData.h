#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_SKINDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_SKINDATA_H

#include <string>
#include <vector>

#include "extensions/BoneKit/objects/SlotData.h"

namespace boneKit {

class SkinData
{
public:
    std::string name;
    /** Owned, in document order. */
    std::vector<SlotData*> slotDataList;

    SkinData() {}
    virtual ~SkinData();
    void dispose();

    void addSlotData(SlotData* slotData) { slotDataList.push_back(slotData); }
    /** The first slot of the name, or null. */
    SlotData* getSlotData(const std::string& slotName) const;

    SkinData(const SkinData&) = delete;
    SkinData& operator=(const SkinData&) = delete;
};

}  // namespace boneKit

#endif
