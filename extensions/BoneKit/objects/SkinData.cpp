#include "extensions/BoneKit/objects/SkinData.h"

namespace boneKit {

SkinData::~SkinData()
{
    dispose();
}

void SkinData::dispose()
{
    for (SlotData* slotData : slotDataList)
    {
        slotData->dispose();
        delete slotData;
    }
    slotDataList.clear();
}

SlotData* SkinData::getSlotData(const std::string& slotName) const
{
    for (SlotData* slotData : slotDataList)
    {
        if (slotData->name == slotName)
        {
            return slotData;
        }
    }
    return nullptr;
}

}  // namespace boneKit
