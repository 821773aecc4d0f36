#ifndef LANTERN_CCFPSIMAGES_H
#define LANTERN_CCFPSIMAGES_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The statistics digits: a 256x32 RGBA PNG with '.', '/' and '0'..'9' in 12x32 cells. */
extern unsigned char cc_fps_images_png[];
unsigned int cc_fps_images_len();

NS_CC_END

#endif
