#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCPARTICLEDISPLAYDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCPARTICLEDISPLAYDATA_H

#include "extensions/Studio/Armature/datas/CCDisplayData.h"

NS_CC_EXT_BEGIN

/** A particle system display: displayName is the particle file. */
class CCParticleDisplayData : public CCDisplayData
{
public:
    static CCParticleDisplayData* create();

    CCParticleDisplayData();
    virtual ~CCParticleDisplayData();
};

NS_CC_EXT_END

#endif
