#ifndef LANTERN_CCSTATSLABELFACTORY_H
#define LANTERN_CCSTATSLABELFACTORY_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCNode;
class CCTexture2D;

/** Makes the director's three statistics labels from the digits texture (items 12 wide, 32
 *  high, first character '.'). The label class installs one; without it the statistics only
 *  count frames. */
class CCStatsLabelFactory
{
public:
    virtual ~CCStatsLabelFactory() {}

    /** A label showing the text (set to ignore the content scale factor), with one reference for
     *  the caller; null on failure. */
    virtual CCNode* createLabel(const char* text, CCTexture2D* digits) = 0;
    virtual void setLabelString(CCNode* label, const char* text) = 0;
};

NS_CC_END

#endif
