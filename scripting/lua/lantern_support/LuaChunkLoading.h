#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUACHUNKLOADING_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUACHUNKLOADING_H

// Where chunks load from. Neither interpreter verifies bytecode, so a precompiled chunk loads
// only from a file the game shipped (or a signed one, see CCLuaStack::lua_loadbuffer); everything
// a script hands over, every file of the data and cache folders and every file that appeared or
// changed in the game's folder after the start loads as text or not at all. No native code
// loads: the modules the engine bundles are preloads.

#include <cstddef>
#include <string>

#include "lua.hpp"

namespace lantern {

/** Is the chunk bytecode as either interpreter would read it (after an optional UTF-8 byte
 *  order mark and a first line starting with '#')? */
bool isPrecompiledChunk(const char* chunk, size_t size);

/** Records which precompiled files and chunk archives the game's folder holds now (see
 *  ShippedChunks); the start script's run begins with it. */
void recordGameFolder();

/** Did the file ship with the game: does it lie in the game's own folder, outside the data and
 *  cache folders, and hold these bytes, as it did when the game's folder was recorded? */
bool shipsWithGame(const std::string& path, const char* bytes, size_t size);

/** Pushes the message that refuses a precompiled chunk, naming it as Lua names chunks. */
void pushPrecompiledRefusal(lua_State* L, const char* chunkName);

/**
 * Loads the file as luaL_loadfile does (a first '#' line skipped, "@name" as chunk name), but a
 * precompiled file only when `shippedMayBePrecompiled` and it ships with the game; pushes the
 * function or the message.
 */
int loadChunkFile(lua_State* L, const char* filename, bool shippedMayBePrecompiled);

/**
 * Replaces loadstring, load, loadfile and dofile by forms that refuse bytecode with their load
 * error, drops package.loadlib and require's native searchers, and makes its Lua file searcher
 * load bytecode from the files the game shipped only.
 */
void restrictChunkLoading(lua_State* L);

}  // namespace lantern

#endif
