// Heap snapshot: every table, full userdata, function and thread reachable from the registry,
// with the references through which it is reached. Bookkeeping lives in a private state whose
// stack holds six tables at fixed indices; objects waiting to be read are kept on an explicit
// work list in the walked state, so deep structures do not deepen the native stack.
#include "scripting/lua/lantern_support/snapshot.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Walks the Lua heap from the registry and returns a table from object address to descriptive
// text. mark is the one way onto the work list: it notes who refers to an object and queues it on
// first sight. The read functions take an object off the list and mark what it refers to, so the
// two alternate until the list is empty. fillResult then turns the bookkeeping into text. The enum
// values double as stack indices in the private state, so its tables must be created first and
// stay at the bottom of that stack.
enum Bookkeeping
{
    kTables = 1,
    kFunctions = 2,
    // Not an object kind: it maps the address of a Lua function or thread to the text that heads
    // its entry.
    kSources = 3,
    kThreads = 4,
    kUserdata = 5,
    // As the last value it also tells snapshot how many tables to create, so a new table has to be
    // numbered before it.
    kMarks = 6
};

// pending must match the filled length of the work list, because mark writes at the next index and
// snapshot reads at the last.
struct Walk
{
    lua_State* L;      // the walked state; its stack holds the work list
    lua_State* dL;     // the private state
    int workList;      // absolute index in L of the work list table
    int pending;       // entries in the work list
    lua_State* caller; // the thread that called the snapshot
};

int kindTable(int type)
{
    switch (type)
    {
    case LUA_TTABLE: return kTables;
    case LUA_TFUNCTION: return kFunctions;
    case LUA_TTHREAD: return kThreads;
    case LUA_TUSERDATA: return kUserdata;
    // Strings, numbers, booleans, nil and light userdata are not tracked. 0 can say so because
    // stack indices start at 1.
    default: return 0;
    }
}

// Records that the value on top of L is reached from parent under name, and queues it when it
// was not seen before. Pops the value.
void mark(Walk& w, const void* parent, const char* name)
{
    lua_State* L = w.L;
    const int kind = kindTable(lua_type(L, -1));
    if (!kind)
    {
        lua_pop(L, 1);
        return;
    }
    const void* address = lua_topointer(L, -1);
    lua_State* dL = w.dL;

    lua_pushlightuserdata(dL, const_cast<void*>(address));
    lua_rawget(dL, kMarks);
    const bool seen = !lua_isnil(dL, -1);
    lua_pop(dL, 1);
    if (seen)
    {
        lua_pushlightuserdata(dL, const_cast<void*>(address));
        lua_rawget(dL, kind);
        // The entry is missing for a native function without upvalues, which readFunction removed;
        // it stays marked, so it is not queued again.
        if (lua_istable(dL, -1))
        {
            lua_pushlightuserdata(dL, const_cast<void*>(parent));
            lua_pushstring(dL, name);
            // References are keyed by parent, so one parent gets one line: with t.a and t.b both
            // holding u, the name stored later replaces the earlier one.
            lua_rawset(dL, -3);
        }
        lua_pop(dL, 1);
        lua_pop(L, 1);
        return;
    }

    // Marked before it is read, so a cycle leads back to a seen object and the walk ends.
    lua_pushlightuserdata(dL, const_cast<void*>(address));
    lua_pushboolean(dL, 1);
    lua_rawset(dL, kMarks);
    lua_pushlightuserdata(dL, const_cast<void*>(address));
    lua_newtable(dL);
    lua_pushlightuserdata(dL, const_cast<void*>(parent));
    lua_pushstring(dL, name);
    lua_rawset(dL, -3);
    lua_rawset(dL, kind);

    // Storing pops the value, and the list keeps it referenced until it is read.
    lua_rawseti(L, w.workList, ++w.pending);
}

std::string keyName(lua_State* L, int index)
{
    char buffer[128];
    switch (lua_type(L, index))
    {
    // The type is tested first because lua_tolstring turns a number into a string in place, which
    // would confuse lua_next in readTable. The brackets keep kinds apart: the number 1 gives [1],
    // the string "1" gives 1.
    case LUA_TSTRING: {
        size_t length = 0;
        const char* s = lua_tolstring(L, index, &length);
        return std::string(s, length);
    }
    case LUA_TNUMBER: std::snprintf(buffer, sizeof(buffer), "[%lg]", static_cast<double>(lua_tonumber(L, index))); break;
    case LUA_TBOOLEAN: std::snprintf(buffer, sizeof(buffer), "[%s]", lua_toboolean(L, index) ? "true" : "false"); break;
    default:
        std::snprintf(buffer, sizeof(buffer), "[%s:%p]", luaL_typename(L, index), lua_topointer(L, index));
        break;
    }
    return buffer;
}

void readTable(Walk& w, int index, const void* self)
{
    lua_State* L = w.L;
    bool weakKeys = false;
    bool weakValues = false;
    if (lua_getmetatable(L, index))
    {
        lua_pushstring(L, "__mode");
        lua_rawget(L, -2);
        if (lua_isstring(L, -1))
        {
            // A weak reference does not keep its target alive, so it is not followed: mode "k"
            // skips keys, "v" values, "kv" both.
            const char* mode = lua_tostring(L, -1);
            weakKeys = std::strchr(mode, 'k') != nullptr;
            weakValues = std::strchr(mode, 'v') != nullptr;
        }
        lua_pop(L, 1);
        mark(w, self, "[metatable]");
    }
    lua_pushnil(L);
    while (lua_next(L, index))
    {
        if (!weakValues)
        {
            const std::string name = keyName(L, -2);
            mark(w, self, name.c_str());
        }
        else
        {
            lua_pop(L, 1);
        }
        if (!weakKeys)
        {
            // mark pops what it records, and lua_next needs the original key left on top, so a
            // copy is given away.
            lua_pushvalue(L, -1);
            mark(w, self, "[key]");
        }
    }
}

void readUserdata(Walk& w, int index, const void* self)
{
    lua_State* L = w.L;
    if (lua_getmetatable(L, index))
        mark(w, self, "[metatable]");
    lua_getfenv(L, index);
    if (lua_istable(L, -1))
        mark(w, self, "[uservalue]");
    else
        lua_pop(L, 1);
}

void readFunction(Walk& w, int index, const void* self)
{
    lua_State* L = w.L;
    lua_getfenv(L, index);
    if (lua_istable(L, -1))
        mark(w, self, "[environment]");
    else
        lua_pop(L, 1);

    int n = 1;
    // Upvalues of native functions have empty names and are listed as [upvalue]. After the loop, n
    // is one more than their number.
    for (const char* name; (name = lua_getupvalue(L, index, n)) != nullptr; ++n)
        mark(w, self, *name ? name : "[upvalue]");

    lua_State* dL = w.dL;
    if (lua_iscfunction(L, index))
    {
        if (n == 1)
        {
            // No upvalues: a native function has no entry of its own.
            lua_pushlightuserdata(dL, const_cast<void*>(self));
            lua_pushnil(dL);
            lua_rawset(dL, kFunctions);
        }
        return;
    }
    lua_Debug ar;
    lua_pushvalue(L, index);
    lua_getinfo(L, ">S", &ar);
    char line[32];
    std::snprintf(line, sizeof(line), ":%d", ar.linedefined);
    const std::string source = std::string(ar.short_src) + line;
    lua_pushlightuserdata(dL, const_cast<void*>(self));
    lua_pushstring(dL, source.c_str());
    lua_rawset(dL, kSources);
}

void readThread(Walk& w, int index, const void* self)
{
    lua_State* L = w.L;
    lua_State* t = lua_tothread(L, index);
    std::string description;
    lua_Debug ar;
    // In the calling thread, level 0 is the snapshot function itself, whose stack holds the walk's
    // own values; starting at 1 leaves them out.
    for (int level = t == w.caller ? 1 : 0; lua_getstack(t, level, &ar); ++level)
    {
        lua_getinfo(t, "Sl", &ar);
        description += ar.short_src;
        // Native frames have the line -1 and add just their source name.
        if (ar.currentline >= 0)
        {
            char line[32];
            std::snprintf(line, sizeof(line), ":%d ", ar.currentline);
            description += line;
        }
        for (int i = 1;; ++i)
        {
            if (!lua_checkstack(t, 1))
                break;
            const char* name = lua_getlocal(t, &ar, i);
            if (!name)
                break;
            // lua_getlocal pushes onto the thread's own stack, while mark reads from L, so the
            // value is moved across unless they are the same thread.
            if (t != L)
                lua_xmove(t, L, 1);
            char text[128];
            std::snprintf(text, sizeof(text), "%s : %s:%d", name, ar.short_src, ar.currentline);
            mark(w, self, text);
        }
    }
    lua_pushlightuserdata(w.dL, const_cast<void*>(self));
    lua_pushstring(w.dL, description.c_str());
    lua_rawset(w.dL, kSources);
}

// Reads the object on top of L (taken from the work list) and pops it.
void read(Walk& w)
{
    lua_State* L = w.L;
    luaL_checkstack(L, LUA_MINSTACK, "snapshot");
    const int index = lua_gettop(L);
    const void* self = lua_topointer(L, index);
    switch (lua_type(L, index))
    {
    case LUA_TTABLE: readTable(w, index, self); break;
    case LUA_TUSERDATA: readUserdata(w, index, self); break;
    case LUA_TFUNCTION: readFunction(w, index, self); break;
    case LUA_TTHREAD: readThread(w, index, self); break;
    default: break;
    }
    // Drops the object along with anything a reader left above it.
    lua_settop(L, index - 1);
}

int countEntries(lua_State* dL, int table)
{
    int n = 0;
    lua_pushnil(dL);
    while (lua_next(dL, table))
    {
        ++n;
        lua_pop(dL, 1);
    }
    return n;
}

// Adds one result entry per object of a kind: header line, then one line per reference.
void fillResult(lua_State* L, lua_State* dL, int result, int kind, const char* header)
{
    lua_pushnil(dL);
    while (lua_next(dL, kind))
    {
        const void* address = lua_touserdata(dL, -2);
        std::string text;
        // Functions and threads come without a fixed header and use their text from kSources; a
        // native function with upvalues has none there and becomes "cfunction".
        if (header)
        {
            text = header;
        }
        else
        {
            // A copy of the key is used up by the lookup, leaving the original for the next
            // lua_next.
            lua_pushvalue(dL, -2);
            lua_rawget(dL, kSources);
            const char* source = lua_tostring(dL, -1);
            text = source ? source : "cfunction";
            lua_pop(dL, 1);
        }
        text += "\n";
        lua_pushnil(dL);
        while (lua_next(dL, -2))
        {
            char line[64];
            // The key is the parent's address; the registry, where the walk starts, has a null
            // parent.
            std::snprintf(line, sizeof(line), "%p : ", lua_touserdata(dL, -2));
            text += line;
            text += lua_tostring(dL, -1);
            text += "\n";
            lua_pop(dL, 1);
        }
        lua_pop(dL, 1);
        lua_pushlightuserdata(L, const_cast<void*>(address));
        lua_pushlstring(L, text.data(), text.size());
        lua_rawset(L, result);
    }
}

// Closes the private state on every path, errors of the walked state included.
struct PrivateState
{
    lua_State* dL = luaL_newstate();
    ~PrivateState()
    {
        if (dL)
            lua_close(dL);
    }
};

int snapshot(lua_State* L)
{
    PrivateState state;
    lua_State* dL = state.dL;
    if (!dL)
        return luaL_error(L, "snapshot: cannot create a state");
    // On a fresh stack these six land at indices 1 to 6, as the enum expects.
    for (int i = 0; i < kMarks; ++i)
        lua_newtable(dL);

    Walk w = {L, dL, 0, 0, L};
    lua_settop(L, 0);
    lua_newtable(L);
    w.workList = lua_gettop(L);

    lua_pushvalue(L, LUA_REGISTRYINDEX);
    mark(w, nullptr, "[registry]");
    while (w.pending > 0)
    {
        // Taken from the end, so no entries need shifting. Clearing the slot afterwards ends the
        // list's hold on the object, which now sits on top for read.
        lua_rawgeti(L, w.workList, w.pending);
        lua_pushnil(L);
        lua_rawseti(L, w.workList, w.pending);
        --w.pending;
        read(w);
    }

    const int entries = countEntries(dL, kTables) + countEntries(dL, kUserdata) +
                        countEntries(dL, kFunctions) + countEntries(dL, kThreads);
    lua_createtable(L, 0, entries);
    const int result = lua_gettop(L);
    fillResult(L, dL, result, kTables, "table");
    fillResult(L, dL, result, kUserdata, "userdata");
    fillResult(L, dL, result, kFunctions, nullptr);
    fillResult(L, dL, result, kThreads, nullptr);
    return 1;
}

}  // namespace

int luaopen_snapshot(lua_State* L)
{
    if (!lua_pushthread(L))
    {
        lua_pop(L, 1);
        return luaL_error(L, "Must require in main thread");
    }
    // With the main thread in the registry, the walk reaches its stack and the locals held there.
    lua_setfield(L, LUA_REGISTRYINDEX, "mainthread");
    lua_register(L, "CCLuaStackSnapshot", snapshot);
    return 0;
}
