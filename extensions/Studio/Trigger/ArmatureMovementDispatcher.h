#ifndef LANTERN_EXTENSIONS_STUDIO_TRIGGER_ARMATUREMOVEMENTDISPATCHER_H
#define LANTERN_EXTENSIONS_STUDIO_TRIGGER_ARMATUREMOVEMENTDISPATCHER_H

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/** The movement callbacks kept for one armature by the trigger manager, which owns it. */
class ArmatureMovementDispatcher : public CCObject
{
public:
    ArmatureMovementDispatcher();
    virtual ~ArmatureMovementDispatcher();
};

NS_CC_EXT_END

#endif
