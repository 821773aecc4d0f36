#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCDATAS_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCDATAS_H

// The armature records as a whole: skeletons, movements and texture descriptions.
#include "extensions/Studio/Armature/datas/CCAnimationData.h"
#include "extensions/Studio/Armature/datas/CCArmatureData.h"
#include "extensions/Studio/Armature/datas/CCArmatureDisplayData.h"
#include "extensions/Studio/Armature/datas/CCBaseData.h"
#include "extensions/Studio/Armature/datas/CCBoneData.h"
#include "extensions/Studio/Armature/datas/CCContourData.h"
#include "extensions/Studio/Armature/datas/CCContourVertex2.h"
#include "extensions/Studio/Armature/datas/CCDisplayData.h"
#include "extensions/Studio/Armature/datas/CCFrameData.h"
#include "extensions/Studio/Armature/datas/CCMovementBoneData.h"
#include "extensions/Studio/Armature/datas/CCMovementData.h"
#include "extensions/Studio/Armature/datas/CCParticleDisplayData.h"
#include "extensions/Studio/Armature/datas/CCSpriteDisplayData.h"
#include "extensions/Studio/Armature/datas/CCTextureData.h"

#endif
