/*
 * Defines an empty constructor and destructor; the class adds nothing to CCObject.
 */
#include "extensions/Studio/Trigger/ArmatureMovementDispatcher.h"

NS_CC_EXT_BEGIN

ArmatureMovementDispatcher::ArmatureMovementDispatcher()
{
}

ArmatureMovementDispatcher::~ArmatureMovementDispatcher()
{
}

NS_CC_EXT_END
