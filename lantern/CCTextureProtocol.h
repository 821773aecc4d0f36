#ifndef LANTERN_CCTEXTUREPROTOCOL_H
#define LANTERN_CCTEXTUREPROTOCOL_H

#include "CCBlendProtocol.h"

NS_CC_BEGIN

class CCTexture2D;

/** Something drawn with a texture and a blend function of its own. */
class CCTextureProtocol : public CCBlendProtocol
{
public:
    virtual CCTexture2D* getTexture(void) = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};

NS_CC_END

#endif
