// Errors of hand-written binding functions.

#include "scripting/lua/luab/luab_manual.h"

#include <cstdio>

namespace {

// The text is built off the Lua stack: the check record may name an absent argument, whose type a
// pushed value would change. Function names are far shorter than the buffer.
const size_t kMessageSize = 256;

}  // namespace

void luab_functionerror(lua_State* L, const char* name, luab_CheckError* err)
{
    char message[kMessageSize];
    std::snprintf(message, sizeof message, "#ferror in function '%s'.", name);
    luab_error(L, message, err);
}

void luab_valueerror(lua_State* L, int lo, const char* name)
{
    luab_CheckError err{lo, 0, "value"};
    luab_functionerror(L, name, &err);
}

void luab_selferror(lua_State* L, const char* name)
{
    char message[kMessageSize];
    std::snprintf(message, sizeof message, "invalid 'self' in function '%s'", name);
    luab_error(L, message, nullptr);
}
