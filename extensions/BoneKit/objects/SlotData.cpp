#include "extensions/BoneKit/objects/SlotData.h"

namespace boneKit {

SlotData::~SlotData()
{
    dispose();
}

void SlotData::dispose()
{
    for (DisplayData* displayData : displayDataList)
    {
        displayData->dispose();
        delete displayData;
    }
    displayDataList.clear();
}

}  // namespace boneKit
