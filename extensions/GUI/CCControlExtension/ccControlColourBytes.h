#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLCOLOURBYTES_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLCOLOURBYTES_H

#include "ccTypes.h"
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"

NS_CC_EXT_BEGIN

/** One channel as a colour byte: times 255, truncated, low 8 bits kept. */
inline GLubyte ccControlColourByte(double channel)
{
    return static_cast<GLubyte>(static_cast<int>(channel * 255.0) & 0xff);
}

inline ccColor3B ccc3FromRGBA(const RGBA& rgba)
{
    return ccc3(ccControlColourByte(rgba.r), ccControlColourByte(rgba.g), ccControlColourByte(rgba.b));
}

NS_CC_EXT_END

#endif
