#ifndef LANTERN_SCRIPTING_LUA_EXTENSIONS_LUASOCKETSCRIPTS_H
#define LANTERN_SCRIPTING_LUA_EXTENSIONS_LUASOCKETSCRIPTS_H

#include <cstddef>

namespace lantern {

/** One of the socket library's Lua modules, embedded at build time: its text and, when the
 *  build had the lua5.1 interpreter, the chunk compiled from it under its name (else null). */
struct LuaSocketScript
{
    const char* name;
    const char* source;
    size_t length;
    const char* compiled;
    size_t compiledLength;
};

/** The socket library's Lua modules in preload order, ended by a row with a null name. */
extern const LuaSocketScript kLuaSocketScripts[];

}  // namespace lantern

#endif
