#ifndef LANTERN_CCBLENDPROTOCOL_H
#define LANTERN_CCBLENDPROTOCOL_H

#include "ccTypes.h"

NS_CC_BEGIN

/** Something drawn with a blend function of its own. */
class CCBlendProtocol
{
public:
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc(void) = 0;

    virtual ~CCBlendProtocol() {}
};

NS_CC_END

#endif
