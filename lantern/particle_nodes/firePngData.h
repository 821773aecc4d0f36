#ifndef LANTERN_PARTICLE_NODES_FIREPNGDATA_H
#define LANTERN_PARTICLE_NODES_FIREPNGDATA_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The default particle texture: a 32x32 RGBA PNG, white with a soft round alpha spot. */
extern const unsigned char __firePngData[];
unsigned int firePngDataLength();

NS_CC_END

#endif
