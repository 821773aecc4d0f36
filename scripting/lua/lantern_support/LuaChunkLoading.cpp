/*
 * Decides whether a Lua chunk may load as bytecode or as text only. restrictChunkLoading puts
 * text-only loaders in place of the base library's and a file searcher in place of require's.
 * Strings and reader pieces go through loadText, files through loadChunkFile. The searcher alone
 * lets loadChunkFile accept bytecode, and then only if shipsWithGame finds the path and the bytes
 * among what recordGameFolder had recorded, so that recording has to come first.
 */
#include "scripting/lua/lantern_support/LuaChunkLoading.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/CCFileUtils.h"
#include "platform/linux/HostPaths.h"
#include "scripting/lua/lantern_support/ShippedChunks.h"

namespace lantern {

namespace {

/** The path with symbolic links, "." and ".." resolved; "" when it does not exist. */
std::string realPath(const std::string& path)
{
    // With a null second argument realpath allocates its result with malloc, hence free as the
    // deleter.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

/** Does the resolved path lie in the resolved folder? */
bool inFolder(const std::string& path, std::string folder)
{
    if (folder.empty())
        return false;
    // Trailing slashes go so that the test below can look for the separator itself: for "/game/",
    // the path "/game/a.lua" has a '/' at position 5 and matches, while "/gameover/a.lua" has an
    // 'o' there and does not.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

/** The chunk name as Lua shows it in messages ("@file" as file, "=name" as name). */
std::string shownName(const char* chunkName)
{
    if (!chunkName)
        return "?";
    if (chunkName[0] == '@' || chunkName[0] == '=')
        return chunkName + 1;
    // A chunk loaded without a name serves as its own name, so bytecode can arrive here and must
    // not be copied into a message.
    if (chunkName[0] == '\033')
        return "binary string";
    // Only the first line is shown, cut to 40 characters: a line of 50 gives its first 40 and
    // "...".
    std::string first(chunkName, std::strcspn(chunkName, "\r\n"));
    if (first.size() > 40)
        first = first.substr(0, 40) + "...";
    return "[string \"" + first + "\"]";
}

/** Loads a chunk held in memory, text only, under the name; pushes the function or the message. */
int loadText(lua_State* L, const char* chunk, size_t size, const char* chunkName)
{
    // luaL_loadbuffer takes bytecode as readily as text, so this check has to come before it.
    if (isPrecompiledChunk(chunk, size))
    {
        pushPrecompiledRefusal(L, chunkName);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, chunk, size, chunkName);
}

/** Answers a load's result as the base library does: the function, or nil and the message. */
int loadResult(lua_State* L, int status)
{
    if (status == 0)
        return 1;
    // The message is on top already; the nil is pushed and then moved beneath it, giving nil,
    // message.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int textLoadstring(lua_State* L)
{
    size_t size = 0;
    const char* chunk = luaL_checklstring(L, 1, &size);
    const char* chunkName = luaL_optstring(L, 2, chunk);
    return loadResult(L, loadText(L, chunk, size, chunkName));
}

/** load(f [, chunkname]), and on LuaJIT load(string [, chunkname]) too: the pieces f gives,
 *  read under protection, are loaded as one text chunk. */
int textLoad(lua_State* L)
{
#ifdef LUAJIT_VERSION
    if (lua_type(L, 1) == LUA_TSTRING)
    {
        size_t size = 0;
        const char* chunk = lua_tolstring(L, 1, &size);
        return loadResult(L, loadText(L, chunk, size, luaL_optstring(L, 2, chunk)));
    }
#endif
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    // Cuts extra arguments and fills a missing name with nil, so that index 1 is the reader
    // whatever the caller passed.
    lua_settop(L, 2);
    luaL_Buffer pieces;
    luaL_buffinit(L, &pieces);  // from index 3 on
    for (;;)
    {
        // The buffer may keep partial pieces on the stack, so the reader is fetched by its
        // absolute index each round.
        lua_pushvalue(L, 1);
        // An error in the reader becomes nil and its message instead of passing through to the
        // caller of load.
        if (lua_pcall(L, 0, 1, 0) != 0)
            return loadResult(L, LUA_ERRRUN);
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1))
        {
            lua_pushliteral(L, "reader function must return a string");
            return loadResult(L, LUA_ERRSYNTAX);
        }
        // Measured before luaL_addvalue pops the piece. An empty piece ends the input just as nil
        // does.
        const bool empty = lua_objlen(L, -1) == 0;
        luaL_addvalue(&pieces);
        if (empty)
            break;
    }
    luaL_pushresult(&pieces);
    size_t size = 0;
    const char* chunk = lua_tolstring(L, -1, &size);
    return loadResult(L, loadText(L, chunk, size, chunkName));
}

// Passing false refuses bytecode even from a shipped file. Without a name the chunk is read from
// standard input.
int textLoadfile(lua_State* L) { return loadResult(L, loadChunkFile(L, luaL_optstring(L, 1, nullptr), false)); }

int textDofile(lua_State* L)
{
    const char* filename = luaL_optstring(L, 1, nullptr);
    // Taken before the chunk is pushed, and the call removes the chunk again, so the difference at
    // the end is the number of results: base 1 and top 4 mean three.
    const int base = lua_gettop(L);
    if (loadChunkFile(L, filename, false) != 0)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

/** require's searcher of Lua files along package.path, as Lua's own but for where bytecode
 *  loads from. */
int luaFileSearcher(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    const char* path = lua_tostring(L, -1);
    if (!path)
        return luaL_error(L, "'package.path' must be a string");
    // "ui.menu" becomes "ui/menu". The copy allows the pushed result to be popped, while the
    // package.path string stays on the stack and keeps the pointer to it valid.
    const std::string fileName = luaL_gsub(L, name, ".", "/");
    lua_pop(L, 1);
    std::string notFound;
    for (const char* at = path; *at;)
    {
        while (*at == ';')
            ++at;
        if (!*at)
            break;
        const size_t length = std::strcspn(at, ";");
        const std::string pattern(at, length);
        at += length;
        std::string candidate;
        // Each '?' takes the module's file name: "./?.lua" with "ui/menu" gives "./ui/menu.lua".
        for (size_t i = 0; i < pattern.size(); ++i)
            candidate += pattern[i] == '?' ? fileName : std::string(1, pattern[i]);
        // The first candidate that opens decides. If it fails to load, that raises an error and
        // later templates are not tried.
        if (FILE* f = std::fopen(candidate.c_str(), "r"))
        {
            std::fclose(f);
            if (loadChunkFile(L, candidate.c_str(), true) != 0)
                return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1),
                                  candidate.c_str(), lua_tostring(L, -1));
            return 1;
        }
        notFound += "\n\tno file '" + candidate + "'";
    }
    // A searcher that finds nothing returns a string, which require adds to its "module not found"
    // message.
    lua_pushstring(L, notFound.c_str());
    return 1;
}

void replaceGlobal(lua_State* L, const char* name, lua_CFunction with)
{
    lua_pushcfunction(L, with);
    lua_setglobal(L, name);
}

}  // namespace

bool isPrecompiledChunk(const char* chunk, size_t size)
{
    if (!chunk)
        return false;
    size_t at = 0;
    if (size >= 3 && std::memcmp(chunk, "\xef\xbb\xbf", 3) == 0)
        at = 3;
    if (at < size && chunk[at] == '#')
    {
        while (at < size && chunk[at] != '\n' && chunk[at] != '\r')
            ++at;
        // Skips the whole run of line ends, so blank lines after the '#' line do not hide a
        // signature.
        while (at < size && (chunk[at] == '\n' || chunk[at] == '\r'))
            ++at;
    }
    return at < size && chunk[at] == LUA_SIGNATURE[0];
}

void recordGameFolder()
{
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    // The folders are recorded in resolved form, the form in which shipsWithGame later asks for a
    // file.
    ShippedChunks::record(realPath(host::HostPaths::resourceRoot()),
                          {realPath(utils->getWritablePath()), realPath(utils->getCachePath())});
}

bool shipsWithGame(const std::string& path, const char* bytes, size_t size)
{
    const std::string root = host::HostPaths::resourceRoot();
    // A relative path is appended to the root as it stands, so the root has to end in a slash.
    const std::string file = realPath(path.empty() || path[0] != '/' ? root + path : path);
    if (file.empty() || !inFolder(file, realPath(root)))
        return false;
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    // The data and cache folders may lie inside the root, so being in the root is not enough.
    return !inFolder(file, realPath(utils->getWritablePath())) && !inFolder(file, realPath(utils->getCachePath()))
           && ShippedChunks::holds(file, bytes, size);
}

void pushPrecompiledRefusal(lua_State* L, const char* chunkName)
{
    static const char* const refusal =
        "precompiled chunk refused: bytecode loads only from a file the game shipped or a signed one";
    // lua_pushfstring copies the text, so the temporary string may end with this statement.
    lua_pushfstring(L, "%s: %s", shownName(chunkName).c_str(), refusal);
}

int loadChunkFile(lua_State* L, const char* filename, bool shippedMayBePrecompiled)
{
    const std::string chunkName = filename ? std::string("@") + filename : std::string("=stdin");
    FILE* f = filename ? std::fopen(filename, "rb") : stdin;
    if (!f)
    {
        lua_pushfstring(L, "cannot open %s: %s", filename, std::strerror(errno));
        return LUA_ERRFILE;
    }
    // The file is read once, and the same bytes are judged and loaded, so a change on disk in
    // between has no effect.
    std::string bytes;
    char block[8192];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
        bytes.append(block, n);
    // The error flag has to be read before fclose ends the stream. Standard input is left open.
    const bool failed = std::ferror(f) != 0;
    if (filename)
        std::fclose(f);
    if (failed)
    {
        lua_pushfstring(L, "cannot read %s", chunkName.c_str() + 1);
        return LUA_ERRFILE;
    }
    // Judged on the whole file, before the '#' line is cut off below.
    const bool precompiled = shippedMayBePrecompiled && filename && shipsWithGame(filename, bytes.data(), bytes.size());
    // A first line starting with '#' is skipped, its line end kept for the line numbers of text.
    if (!bytes.empty() && bytes[0] == '#')
    {
        size_t end = bytes.find('\n');
        if (end == std::string::npos)
            end = bytes.size();
        else if (end + 1 < bytes.size() && bytes[end + 1] == LUA_SIGNATURE[0])
            ++end;
        bytes.erase(0, end);
    }
    if (!precompiled)
        return loadText(L, bytes.data(), bytes.size(), chunkName.c_str());
    return luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str());
}

void restrictChunkLoading(lua_State* L)
{
    replaceGlobal(L, "loadstring", textLoadstring);
    replaceGlobal(L, "load", textLoad);
    replaceGlobal(L, "loadfile", textLoadfile);
    replaceGlobal(L, "dofile", textDofile);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1))
    {
        lua_pushnil(L);
        lua_setfield(L, -2, "loadlib");
        // The preloads first, then Lua files; no native searcher.
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1))
        {
            // With Lua's four stock loaders this clears 4 and then 3; slot 1, the preloads, stays
            // and slot 2 is overwritten below. Going down from the end leaves no gap in the list.
            for (int i = static_cast<int>(lua_objlen(L, -1)); i > 2; --i)
            {
                lua_pushnil(L);
                lua_rawseti(L, -2, i);
            }
            lua_pushcfunction(L, luaFileSearcher);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

}  // namespace lantern
