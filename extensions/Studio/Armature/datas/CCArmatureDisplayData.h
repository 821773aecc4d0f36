/*
 * Declares the armature kind of display data, which adds no fields of its own and differs by the
 * type its constructor writes.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCARMATUREDISPLAYDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCARMATUREDISPLAYDATA_H

#include "extensions/Studio/Armature/datas/CCDisplayData.h"

NS_CC_EXT_BEGIN

/** An armature display: displayName is the armature shown. */
class CCArmatureDisplayData : public CCDisplayData
{
public:
    static CCArmatureDisplayData* create();

    CCArmatureDisplayData();
    virtual ~CCArmatureDisplayData();
};

NS_CC_EXT_END

#endif
