/*
 * Finds and compiles the file for a module name on behalf of Lua's require. The name becomes a
 * relative file name, which is tried against each package.path entry until one exists. Its bytes
 * are then compiled under the full path as chunk name. A debug global bypasses this search and
 * loads by the given name.
 */
#include "scripting/lua/lantern_support/LanternLuaLoader.h"

#include <memory>
#include <string>

#include "platform/CCFileUtils.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/LuaChunkLoading.h"

using namespace lantern;

namespace {

const char* const SUFFIX_LUA = ".lua";

// app.scenes.MainScene (or app.scenes.MainScene.lua) -> app/scenes/MainScene.lua
std::string moduleFileName(std::string name)
{
    const size_t suffix = std::char_traits<char>::length(SUFFIX_LUA);
    // The suffix goes first, or its dot would also turn into a slash: app.Main.lua would end as
    // app/Main/lua.lua.
    if (name.size() >= suffix && name.compare(name.size() - suffix, suffix, SUFFIX_LUA) == 0)
        name.erase(name.size() - suffix);
    for (char& c : name)
        if (c == '.')
            c = '/';
    return name + SUFFIX_LUA;
}

}  // namespace

int lantern_lua_loader(lua_State* L)
{
    const std::string name = luaL_checkstring(L, 1);

    lua_getglobal(L, "DEBUG_DISABLE_SORVA_LUA_LOADER");
    const bool debugLoader = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (debugLoader)
    {
        if (lantern::loadChunkFile(L, name.c_str(), true) == 0)
            return 1;
        // Drops what the failed load left on the stack; returning nothing lets require go on to
        // its next loader.
        lua_pop(L, 1);
        return 0;
    }

    const std::string fileName = moduleFileName(name);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    const char* pathText = lua_tostring(L, -1);
    // Copied before the pop, since Lua may collect the string once it is off the stack.
    std::string searchPath = pathText ? pathText : "";
    lua_pop(L, 2);

    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    std::string chunkName;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data;
    size_t begin = 0;
    do
    {
        size_t end = searchPath.find(';', begin);
        if (end == std::string::npos)
            end = searchPath.size();
        std::string pattern = searchPath.substr(begin, end - begin);
        begin = end + 1;

        if (pattern.compare(0, 2, "./") == 0)
            pattern.erase(0, 2);
        // Keeps only the part before the placeholder: ./scripts/?.lua becomes scripts/, and
        // app.Main is then tried as scripts/app/Main.lua.
        const size_t mark = pattern.find("?.lua");
        if (mark != std::string::npos)
            pattern.erase(mark);
        const std::string candidate = pattern + fileName;
        chunkName = utils->fullPathForFilename(candidate.c_str());
        if (utils->isFileExist(chunkName))
        {
            data.reset(utils->getFileData(chunkName.c_str(), "rb", &size));
            break;
        }
    } while (begin <= searchPath.size());

    // Reached with no data if no entry matched or the found file could not be read.
    if (!data)
        return 0;
    // Either the compiled function or the load error message, for require to report.
    const char* bytes = reinterpret_cast<const char*>(data.get());
    CCLuaStack::lua_loadbuffer(L, bytes, static_cast<int>(size), chunkName.c_str(),
                               shipsWithGame(chunkName, bytes, size));
    return 1;
}
