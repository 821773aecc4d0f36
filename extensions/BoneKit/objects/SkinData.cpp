/*
 * Frees a skin's slots and finds a slot by name, both through the shared list helpers.
 */
#include "extensions/BoneKit/objects/SkinData.h"

#include "extensions/BoneKit/utils/DBDataLists.h"

namespace boneKit {

SkinData::~SkinData()
{
    dispose();
}

void SkinData::dispose()
{
    disposeEach(slotDataList);
}

SlotData* SkinData::getSlotData(const std::string& slotName) const
{
    return findNamed(slotDataList, slotName);
}

}  // namespace boneKit
