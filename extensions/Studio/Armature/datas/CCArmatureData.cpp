/*
 * Holds a skeleton's bones in a dictionary, filled and read by bone name.
 */
#include "extensions/Studio/Armature/datas/CCArmatureData.h"

#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCArmatureData* CCArmatureData::create()
{
    return ccCreateIfInit<CCArmatureData>([](CCArmatureData* pData) { return pData->init(); });
}

CCArmatureData::CCArmatureData() : dataVersion(0.1f)
{
}

CCArmatureData::~CCArmatureData()
{
}

bool CCArmatureData::init()
{
    return true;
}

void CCArmatureData::addBoneData(CCBoneData* boneData)
{
    // The name is read here as the key, so it must be set before the bone is added; a later rename
    // would not move the entry.
    boneDataDic.setObject(boneData, boneData->name);
}

CCBoneData* CCArmatureData::getBoneData(const std::string& boneName)
{
    return static_cast<CCBoneData*>(boneDataDic.objectForKey(boneName));
}

NS_CC_EXT_END
