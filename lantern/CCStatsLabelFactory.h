#ifndef LANTERN_CCSTATSLABELFACTORY_H
#define LANTERN_CCSTATSLABELFACTORY_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCImage;
class CCNode;

/** Makes the director's three statistics labels from the decoded digits image (items 12 wide,
 *  32 high, first character '.'). The label class installs one; without it the statistics
 *  only count frames. */
class CCStatsLabelFactory
{
public:
    virtual ~CCStatsLabelFactory() {}

    /** Called once per build with the decoded digits before any label is made, with the
     *  default alpha pixel format left to the factory; false stops the build. */
    virtual bool prepare(CCImage* digits) = 0;
    /** A label showing the text, with one reference for the caller; null on failure. */
    virtual CCNode* createLabel(const char* text) = 0;
    virtual void setLabelString(CCNode* label, const char* text) = 0;
    /** Drops what the labels share (the digits texture) before a rebuild. */
    virtual void discard() = 0;
};

NS_CC_END

#endif
