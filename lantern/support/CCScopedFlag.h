#ifndef LANTERN_SUPPORT_CCSCOPEDFLAG_H
#define LANTERN_SUPPORT_CCSCOPEDFLAG_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Sets a flag for a scope and clears it however the scope is left (a Lua error unwinds it
 *  too): marks an engine entry under way, so that a callback it makes cannot enter it again. */
class CCScopedFlag
{
public:
    explicit CCScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CCScopedFlag() { m_flag = false; }
    CCScopedFlag(const CCScopedFlag&) = delete;
    CCScopedFlag& operator=(const CCScopedFlag&) = delete;

private:
    bool& m_flag;
};

NS_CC_END

#endif
