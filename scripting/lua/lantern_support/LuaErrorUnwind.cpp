#include "scripting/lua/lantern_support/LuaErrorUnwind.h"

#include <exception>

#include "lua.hpp"

#ifdef LUAJIT_VERSION
#include <unwind.h>

#include <cstdint>

namespace {

// LuaJIT's exceptions carry this class in their upper seven bytes, the error code in the last.
const uint64_t kLuaJITClass = 0x4c55414a49543200ULL;  // "LUAJIT2\0"
const uint64_t kClassMask = 0xffffffffffffff00ULL;

// The LuaJIT error this thread is unwinding for, from its raise until a protected call catches it.
thread_local const _Unwind_Exception* t_inFlight = nullptr;

}  // namespace

// The link wraps these two for LuaJIT's archive only (cmake/LanternDeps.cmake).
extern "C" {

_Unwind_Reason_Code __real__Unwind_RaiseException(_Unwind_Exception* exception);
void __real__Unwind_SetIP(_Unwind_Context* context, _Unwind_Ptr ip);

// Every LuaJIT error starts here.
_Unwind_Reason_Code __wrap__Unwind_RaiseException(_Unwind_Exception* exception)
{
    const bool ours = (exception->exception_class & kClassMask) == kLuaJITClass;
    if (ours)
        t_inFlight = exception;
    const _Unwind_Reason_Code code = __real__Unwind_RaiseException(exception);
    // Back here only when nothing catches it (LuaJIT then panics).
    if (ours)
        t_inFlight = nullptr;
    return code;
}

// LuaJIT's personality sets the resume address only in the frame that catches.
void __wrap__Unwind_SetIP(_Unwind_Context* context, _Unwind_Ptr ip)
{
    t_inFlight = nullptr;
    __real__Unwind_SetIP(context, ip);
}

}  // extern "C"

bool lantern::luaErrorInFlight()
{
    return t_inFlight != nullptr;
}

bool lantern::luaErrorUnwinding()
{
    return t_inFlight != nullptr || std::uncaught_exceptions() > 0;
}

#else

bool lantern::luaErrorInFlight()
{
    return false;
}

bool lantern::luaErrorUnwinding()
{
    return std::uncaught_exceptions() > 0;
}

#endif
