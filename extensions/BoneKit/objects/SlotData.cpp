/*
 * Frees a slot's displays, both on request and on destruction.
 */
#include "extensions/BoneKit/objects/SlotData.h"

#include "extensions/BoneKit/utils/DBDataLists.h"

namespace boneKit {

SlotData::~SlotData()
{
    dispose();
}

void SlotData::dispose()
{
    disposeEach(displayDataList);
}

}  // namespace boneKit
