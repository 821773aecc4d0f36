#ifndef LANTERN_SUPPORT_CCSCOPEDFLAG_H
#define LANTERN_SUPPORT_CCSCOPEDFLAG_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Sets a flag for a scope and gives it back the value it had however the scope is left (a Lua
 *  error unwinds it too): marks an engine entry under way, so that a callback it makes cannot
 *  enter it again, or a state that nests. */
class CCScopedFlag
{
public:
    explicit CCScopedFlag(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~CCScopedFlag() { m_flag = m_before; }
    CCScopedFlag(const CCScopedFlag&) = delete;
    CCScopedFlag& operator=(const CCScopedFlag&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

NS_CC_END

#endif
