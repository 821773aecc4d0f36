/*
 * Builds particle display records by overwriting the DISPLAY_TYPE_NONE that the base constructor
 * sets with the particle type.
 */
#include "extensions/Studio/Armature/datas/CCParticleDisplayData.h"

NS_CC_EXT_BEGIN

CCParticleDisplayData* CCParticleDisplayData::create()
{
    CCParticleDisplayData* pData = new CCParticleDisplayData();
    pData->autorelease();
    return pData;
}

CCParticleDisplayData::CCParticleDisplayData()
{
    displayType = DISPLAY_TYPE_PARTICLE;
}

CCParticleDisplayData::~CCParticleDisplayData()
{
}

NS_CC_EXT_END
