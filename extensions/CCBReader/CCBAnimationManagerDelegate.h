#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBANIMATIONMANAGERDELEGATE_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBANIMATIONMANAGERDELEGATE_H

#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

/** Told by an animation manager each time one of its sequences completes. */
class CCBAnimationManagerDelegate
{
public:
    virtual ~CCBAnimationManagerDelegate() {}
    virtual void sequenceDidComplete(const char* name) = 0;
};

NS_CC_EXT_END

#endif
