// Metamethod events of type metatables and module metatables.

#include <cstring>

#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_internal.h"

using namespace luab_detail;

namespace {

bool isnumerickey(lua_State* L, int idx)
{
    return lua_isnumber(L, idx) != 0;
}

/** Does the object userdata at idx have a peer? Pushes it when it does. */
bool pushpeer(lua_State* L, int idx)
{
    lua_getfenv(L, idx);
    if (!lua_rawequal(L, -1, LUA_REGISTRYINDEX) && lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

/** With a metatable on top: replaces it by its own metatable; false (and popped) at the chain end. */
bool climb(lua_State* L)
{
    if (lua_getmetatable(L, -1))
    {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    return false;
}

/** With a level on top: pushes level[field][key] (raw reads) when it is a function. */
bool getaccessor(lua_State* L, const char* field, int key)
{
    lua_pushstring(L, field);
    lua_rawget(L, -2);
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, key);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1))
        {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return false;
}

/** With a level on top: pushes the raw function under field, when there is one. */
bool getfunction(lua_State* L, const char* field)
{
    lua_pushstring(L, field);
    lua_rawget(L, -2);
    if (lua_isfunction(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

int class_table_get_index(lua_State* L)
{
    if (!lua_getmetatable(L, 1))
    {
        lua_pushnil(L);
        return 1;
    }
    do
    {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1))
            return 1;
        lua_pop(L, 1);
        if (getaccessor(L, ".get", 2))
        {
            lua_call(L, 0, 1);
            return 1;
        }
    } while (climb(L));
    lua_pushnil(L);
    return 1;
}

/**
 * Pushes the described field of the object box at index 1 as its getter would, reading the
 * stored value itself; false, pushing nothing, when the box holds no object or is not of the
 * class `owner` (the metatable whose field it is).
 */
bool readfield(lua_State* L, const FieldRead& f, const void* owner)
{
    const BoxHead* b = boxhead(lua_touserdata(L, 1), lua_objlen(L, 1));
    void* object = ofclass(b, owner) ? b->value : nullptr;
    if (!object)
        return false;
    char* at = static_cast<char*>(object) + f.offset;
    switch (f.kind)
    {
    case LUAB_FIELD_FLOAT:
    {
        float v;
        memcpy(&v, at, sizeof v);
        lua_pushnumber(L, static_cast<double>(v));
        return true;
    }
    case LUAB_FIELD_UCHAR: lua_pushnumber(L, static_cast<double>(*reinterpret_cast<unsigned char*>(at))); return true;
    case LUAB_FIELD_RECORD:
        luab_pushusertype(L, at, f.view);
        luab_keepowner(L, -1, 1);
        return true;
    default: return false;
    }
}

/** Calls the getter on top with (object, key) and leaves its one result. */
int callgetter(lua_State* L)
{
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

/** Pushes the armed field of the field table that the string key at index 2 names, read from
 *  the object at index 1 when it is a box of the table's metatable without a peer. */
bool readarmedfield(lua_State* L, const FieldTable& fields)
{
    if (lua_type(L, 2) != LUA_TSTRING)
        return false;
    const char* key = lua_tolstring(L, 2, nullptr);
    const FieldRead* field = nullptr;
    for (unsigned i = 0; i < fields.count; ++i)
    {
        if (fields.entries[i].key == key)
        {
            if (fields.entries[i].armed)
                field = fields.entries[i].field;
            break;
        }
    }
    if (!field)
        return false;
    // A box of the class (readfield) has the class's metatable: only its peer is asked.
    lua_getfenv(L, 1);
    const bool plain = lua_topointer(L, -1) == fields.registry;
    lua_pop(L, 1);
    if (plain && readfield(L, *field, fields.owner))
        return true;
    lua_settop(L, 2);  // the member lookup keeps the object and the key only
    return false;
}

int class_index_event(lua_State* L)
{
    int t = lua_type(L, 1);
    if (t == LUA_TTABLE)
        return class_table_get_index(L);
    if (t != LUA_TUSERDATA)
    {
        lua_pushnil(L);
        return 1;
    }
    if (lua_gettop(L) != 2)
        lua_settop(L, 2);
    lua_getfenv(L, 1);                              // 3: the peer, or the registry for none
    if (!lua_rawequal(L, 3, LUA_REGISTRYINDEX) && lua_istable(L, 3))
    {
        lua_pushvalue(L, 2);
        lua_gettable(L, 3);
        if (!lua_isnil(L, -1))
            return 1;
        lua_settop(L, 3);
    }
    if (!lua_getmetatable(L, 1))
    {
        lua_pushnil(L);
        return 1;
    }
    const int mt = 4;
    // The environment of this event is the lookup cache of the metatable it belongs to. Only
    // string keys are cached: any other key is rare here and may not be a table key.
    const bool cacheable = lua_type(L, 2) == LUA_TSTRING && lua_rawequal(L, lua_upvalueindex(1), mt);
    if (cacheable)
    {
        // A cached method or value is returned at once; the marks are resolved.
        lua_pushvalue(L, 2);
        lua_rawget(L, LUA_ENVIRONINDEX);
        int t = lua_type(L, -1);
        if (t != LUA_TNIL && t != LUA_TLIGHTUSERDATA)
            return 1;
        if (t == LUA_TLIGHTUSERDATA)
        {
            const FieldRead* f = fieldread(lua_touserdata(L, -1));
            if (f && readfield(L, *f, lua_topointer(L, mt)))
                return 1;
        }
        Cached c = resolvelookup(L, LUA_ENVIRONINDEX, 2);
        if (c == Cached::value)
            return 1;
        if (c == Cached::getter)
            return callgetter(L);
    }
    lua_settop(L, mt);
    bool numeric = isnumerickey(L, 2);
    lua_pushvalue(L, mt);
    do
    {
        if (numeric)
        {
            if (getfunction(L, ".geti"))
                return callgetter(L);
            continue;
        }
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1))
        {
            if (cacheable)
                cachelookup(L, LUA_ENVIRONINDEX, 2, lua_gettop(L));
            return 1;
        }
        lua_pop(L, 1);
        if (getaccessor(L, ".get", 2))
        {
            if (cacheable)
                cachegetter(L, LUA_ENVIRONINDEX, 2, lua_gettop(L), lua_gettop(L) - 1);
            return callgetter(L);
        }
    } while (climb(L));
    if (cacheable)
        cachelookup(L, LUA_ENVIRONINDEX, 2, 0);
    lua_pushnil(L);
    return 1;
}

/**
 * The member lookup of a type with described fields (its `__index` from the first
 * luab_recordfield on): an armed field of a box is read at once, anything else is looked up
 * as by class_index_event, with the same upvalues and cache.
 */
int record_index_event(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TUSERDATA)
    {
        const auto* fields = static_cast<const FieldTable*>(lua_touserdata(L, lua_upvalueindex(2)));
        if (fields && readarmedfield(L, *fields))
            return 1;
    }
    return class_index_event(L);
}

/** Stores the pair in the object's peer, making the peer first when it has none. */
void storeatubox(lua_State* L, int obj)
{
    if (!pushpeer(L, obj))
    {
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfenv(L, obj);
        markpeered(L, obj);
    }
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_settable(L, -3);
    lua_pop(L, 1);
}

void class_backup_before_newindex(lua_State* L)
{
    // Stack: 1 table, 2 key, 3 value, 4 its metatable M.
    lua_pushvalue(L, 4);                            // 5: level
    for (;;)
    {
        lua_pushstring(L, ".backup");
        lua_rawget(L, 5);                           // 6: the level's backup
        if (lua_istable(L, 6))
        {
            lua_pushvalue(L, 2);
            lua_rawget(L, 6);
            if (!lua_isnil(L, -1))
                break;
            lua_pop(L, 1);
        }
        lua_pushvalue(L, 2);
        lua_rawget(L, 5);                           // 7: the level's current value
        if (!lua_isnil(L, 7))
        {
            if (!lua_istable(L, 6))
            {
                lua_newtable(L);
                lua_replace(L, 6);
                lua_pushstring(L, ".backup");
                lua_pushvalue(L, 6);
                lua_rawset(L, 5);
            }
            lua_pushvalue(L, 2);
            lua_pushvalue(L, 7);
            lua_rawset(L, 6);
            break;
        }
        lua_settop(L, 5);
        if (!lua_getmetatable(L, 5))
            break;
        lua_replace(L, 5);
    }
    lua_settop(L, 4);
}

int class_newindex_event(lua_State* L)
{
    int t = lua_type(L, 1);
    if (t == LUA_TUSERDATA)
    {
        if (isnumerickey(L, 2))
        {
            if (lua_getmetatable(L, 1) && getfunction(L, ".seti"))
            {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_pushvalue(L, 3);
                lua_call(L, 3, 0);
                return 0;
            }
            lua_settop(L, 3);
            storeatubox(L, 1);
            return 0;
        }
        if (lua_getmetatable(L, 1))
        {
            do
            {
                if (getaccessor(L, ".set", 2))
                {
                    lua_pushvalue(L, 1);
                    lua_pushvalue(L, 3);
                    lua_call(L, 2, 0);
                    return 0;
                }
            } while (climb(L));
        }
        lua_settop(L, 3);
        storeatubox(L, 1);
        return 0;
    }
    if (t == LUA_TTABLE)
    {
        if (!lua_getmetatable(L, 1))
            return 0;                               // 1 2 3 M
        if (getaccessor(L, ".set", 2))
        {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 3);
            lua_call(L, 2, 0);
            return 0;
        }
        class_backup_before_newindex(L);
        lua_settop(L, 4);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_rawset(L, 4);
        dropcaches(L);
    }
    return 0;
}

int class_call_event(lua_State* L)
{
    if (lua_istable(L, 1) && lua_getmetatable(L, 1))
    {
        lua_pushstring(L, ".call");
        lua_rawget(L, -2);
        if (lua_isfunction(L, -1))
        {
            lua_insert(L, 1);                       // f t args... M
            lua_replace(L, 2);                      // f M args...
            lua_call(L, lua_gettop(L) - 1, 1);
            return 1;
        }
    }
    lua_pushstring(L, "Attempt to call a non-callable object.");
    return lua_error(L);
}

int do_operator(lua_State* L, const char* op, bool isEq)
{
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_getmetatable(L, 1))
    {
        do
        {
            if (getfunction(L, op))
            {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_call(L, 2, 1);
                return 1;
            }
        } while (climb(L));
    }
    if (isEq)
    {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_pushstring(L, "Attempt to perform operation on an invalid operand");
    return lua_error(L);
}

int class_add_event(lua_State* L) { return do_operator(L, ".add", false); }
int class_sub_event(lua_State* L) { return do_operator(L, ".sub", false); }
int class_mul_event(lua_State* L) { return do_operator(L, ".mul", false); }
int class_div_event(lua_State* L) { return do_operator(L, ".div", false); }
int class_lt_event(lua_State* L) { return do_operator(L, ".lt", false); }
int class_le_event(lua_State* L) { return do_operator(L, ".le", false); }
int class_eq_event(lua_State* L) { return do_operator(L, ".eq", true); }

int module_index_event(lua_State* L)
{
    lua_pushstring(L, ".get");
    lua_rawget(L, 1);
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1))
        {
            lua_call(L, 0, 1);
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

int module_newindex_event(lua_State* L)
{
    lua_pushstring(L, ".set");
    lua_rawget(L, 1);
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1))
        {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 3);
            lua_call(L, 2, 0);
            return 0;
        }
    }
    lua_settop(L, 3);
    if (lua_getmetatable(L, 1) && lua_getmetatable(L, -1))
    {
        lua_getfield(L, -1, "__newindex");
        if (lua_isfunction(L, -1))
        {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_pushvalue(L, 3);
            lua_call(L, 3, 0);
        }
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

}  // namespace

int luab_fast_isa(lua_State* L, int mt_indexa, int mt_indexb, int super_index)
{
    int a = absindex(L, mt_indexa);
    int b = absindex(L, mt_indexb);
    if (lua_rawequal(L, a, b))
        return 1;
    if (super_index)
        lua_pushvalue(L, absindex(L, super_index));
    else
        getregtable(L, kSuperTable);
    lua_pushvalue(L, a);
    lua_rawget(L, -2);
    int result = 0;
    if (lua_istable(L, -1))
    {
        lua_pushvalue(L, b);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_rawget(L, -2);
        result = lua_toboolean(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return result;
}

int class_gc_event(lua_State* L)
{
    if (!isbox(L, 1) || inlinerecord(L, 1))
        return 0;  // an inline record's value goes with its userdata
    void* u = boxhead(L, 1)->value;
    if (!u)
        return 0;
    lua_settop(L, 1);
    luab_Collector collect = nullptr;
    getregtable(L, kGcTable);                        // 2: gc table
    lua_pushlightuserdata(L, u);
    lua_rawget(L, 2);                               // 3: R
    if (lua_istable(L, 3) && lua_getmetatable(L, 1) && luab_fast_isa(L, 4, 3, lua_upvalueindex(1)))
    {
        // The collector of the metatable the pointer was registered under, else the own one's
        // (4). Without one nothing is freed: the runtime cannot know how the memory was made.
        collect = collectorof(L, 3);
        if (!collect)
            collect = collectorof(L, 4);
        // Clear the registration first, so an error in the collector cannot collect twice.
        lua_pushlightuserdata(L, u);
        lua_pushnil(L);
        lua_rawset(L, 2);
    }
    // The box outlives its collection: Lua keeps it as a weak key until the next one, and another
    // value's finalizer may store it again. Emptied before anything is freed, it reads as released.
    emptybox(L, 1);
    lua_settop(L, 1);
    if (collect)
        collect(L, u);
    return 0;
}

void luab_classevents(lua_State* L)
{
    // Each metatable's member lookup gets its own cache as the environment of its __index.
    int mt = lua_gettop(L);
    lua_pushstring(L, "__index");
    lua_pushvalue(L, mt);  // the owner: a cache serves objects of this metatable only
    lua_pushnil(L);        // the field table, made by the first described field
    lua_pushcclosure(L, class_index_event, 2);
    newlookupcache(L, mt);
    lua_setfenv(L, -2);
    lua_rawset(L, mt);
    frontindex(L, mt);
    static const luaL_Reg events[] = {
        {"__newindex", class_newindex_event},
        {"__add", class_add_event},     {"__sub", class_sub_event},
        {"__mul", class_mul_event},     {"__div", class_div_event},
        {"__lt", class_lt_event},       {"__le", class_le_event},
        {"__eq", class_eq_event},       {"__call", class_call_event},
    };
    for (const luaL_Reg& e : events)
    {
        lua_pushstring(L, e.name);
        lua_pushcfunction(L, e.func);
        lua_rawset(L, -3);
    }
    // No `__gc` yet: finalizing every value record would cost more than making it. The first
    // pointer registered for collection gives one to its class (finalizeclass).
}

void luab_detail::finalizeclass(lua_State* L, int mt)
{
    mt = absindex(L, mt);
    lua_pushstring(L, "__gc");
    lua_rawget(L, mt);
    const bool finalized = !lua_isnil(L, -1);
    lua_pop(L, 1);
    lua_pushvalue(L, mt);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (finalized || lua_type(L, -1) != LUA_TSTRING)
    {
        lua_pop(L, 1);
        return;
    }
    const int name = lua_gettop(L);
    getregistry(L, LUAB_GC_EVENT);
    const int event = name + 1;
    lua_pushstring(L, "__gc");
    lua_pushvalue(L, event);
    lua_rawset(L, mt);
    // Every class whose super set holds the name: a box registered under this class may take
    // a derived one's metatable later.
    getregtable(L, kSuperTable);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        if (lua_istable(L, -2) && lua_istable(L, -1))
        {
            lua_pushvalue(L, name);
            lua_rawget(L, -2);
            const bool derived = lua_toboolean(L, -1) != 0;
            lua_pop(L, 1);
            if (derived)
            {
                lua_pushstring(L, "__gc");
                lua_pushvalue(L, event);
                lua_rawset(L, -4);
            }
        }
        lua_pop(L, 1);
    }
    lua_settop(L, name - 1);
}

void luab_finalizetype(lua_State* L, const char* type)
{
    lua_getfield(L, LUA_REGISTRYINDEX, type);
    if (lua_istable(L, -1))
        finalizeclass(L, -1);
    lua_pop(L, 1);
}

void luab_moduleevents(lua_State* L)
{
    lua_pushstring(L, "__index");
    lua_pushcfunction(L, module_index_event);
    lua_rawset(L, -3);
    lua_pushstring(L, "__newindex");
    lua_pushcfunction(L, module_newindex_event);
    lua_rawset(L, -3);
}

int luab_ismodulemetatable(lua_State* L)
{
    int r = 0;
    if (lua_getmetatable(L, -1))
    {
        lua_pushstring(L, "__index");
        lua_rawget(L, -2);
        r = lua_tocfunction(L, -1) == module_index_event;
        lua_pop(L, 2);
    }
    return r;
}

void luab_detail::addfieldentry(lua_State* L, int mt, const char* name, const FieldRead* field)
{
    const int top = lua_gettop(L);
    // The type's own lookup: behind the front one where there is one.
    lua_pushstring(L, ".lookup");
    lua_rawget(L, mt);
    const char* slot = lua_isnil(L, -1) ? "__index" : ".lookup";
    lua_pop(L, 1);
    lua_pushstring(L, slot);
    lua_rawget(L, mt);
    const int index = top + 1;
    const lua_CFunction event = lua_tocfunction(L, index);
    if ((event == class_index_event || event == record_index_event) && lua_getupvalue(L, index, 2))
    {
        auto* fields = static_cast<FieldTable*>(lua_touserdata(L, -1));
        if (!fields)
        {
            // The first described field: the type's lookup becomes record_index_event, over the
            // same owner, a new field table and the same cache.
            lua_pop(L, 1);
            lua_getupvalue(L, index, 1);
            fields = static_cast<FieldTable*>(lua_newuserdata(L, sizeof(FieldTable)));
            *fields = FieldTable{lua_topointer(L, mt), lua_topointer(L, LUA_REGISTRYINDEX), 0, {}};
            lua_pushcclosure(L, record_index_event, 2);
            lua_getfenv(L, index);
            lua_setfenv(L, -2);
            lua_pushstring(L, slot);
            lua_pushvalue(L, -2);
            lua_rawset(L, mt);
            lua_replace(L, index);
        }
        lua_pushstring(L, name);
        const char* key = lua_tostring(L, -1);
        unsigned i = 0;
        while (i < fields->count && fields->entries[i].key != key)
            ++i;
        if (i < sizeof fields->entries / sizeof fields->entries[0])
        {
            fields->entries[i] = FieldTable::Entry{key, field, false};
            if (i == fields->count)
                ++fields->count;
        }
    }
    lua_settop(L, top);
}

bool luab_detail::armfieldentry(lua_State* L, int key)
{
    auto* fields = static_cast<FieldTable*>(lua_touserdata(L, lua_upvalueindex(2)));
    if (!fields)
        return false;
    const char* name = lua_tostring(L, key);
    for (unsigned i = 0; i < fields->count; ++i)
    {
        if (fields->entries[i].key == name)
        {
            fields->entries[i].armed = true;
            return true;
        }
    }
    return false;
}

#ifdef LUAJIT_VERSION

namespace {

const char kPeeredKey = 0;
const char kFrontKey = 0;

// The front lookup's maker: (metatable, its cache, the peers) -> __index. peers[o] is the peer
// of an object box that has one, or true for one that had a peer.
const char* const kFront = R"lua(
local owner, cache, peers = ...
local getmetatable, rawget, type = getmetatable, rawget, type
return function(o, k)
    if type(k) == "string" and type(o) == "userdata" and getmetatable(o) == owner then
        local p = peers[o]
        if p == nil then
            local v = cache[k]
            if v ~= nil and type(v) ~= "userdata" then
                return v
            end
        elseif p ~= true then
            local v = p[k]
            if v ~= nil then
                return v
            end
            v = cache[k]
            if v ~= nil and type(v) ~= "userdata" then
                return v
            end
        end
    end
    return rawget(owner, ".lookup")(o, k)
end
)lua";

/** Pushes the peers of object boxes that have had one, made on first use. Weak values too: a
 *  peer that refers to its box (a handler that calls it) must not keep the box alive. */
void pushpeered(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kPeeredKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "__mode");
    lua_pushstring(L, "kv");
    lua_rawset(L, -3);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, const_cast<char*>(&kPeeredKey));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void luab_detail::markpeered(lua_State* L, int idx)
{
    idx = absindex(L, idx);
    pushpeered(L);
    lua_pushvalue(L, idx);
    lua_getfenv(L, idx);
    if (lua_rawequal(L, -1, LUA_REGISTRYINDEX) || !lua_istable(L, -1))
    {
        // No peer now: the front lookup hands the box on, once it has had one.
        lua_pop(L, 1);
        lua_pushvalue(L, idx);
        lua_rawget(L, -3);
        const bool had = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!had)
        {
            lua_pop(L, 2);
            return;
        }
        lua_pushboolean(L, 1);
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void luab_detail::frontindex(lua_State* L, int mt)
{
    const int top = lua_gettop(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kFrontKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        if (luaL_loadbuffer(L, kFront, std::strlen(kFront), "=luab front lookup") != 0)
        {
            lua_settop(L, top);
            return;  // the type keeps its own lookup alone
        }
        ownfunction(L, -1);
        lua_pushlightuserdata(L, const_cast<char*>(&kFrontKey));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushstring(L, "__index");
    lua_rawget(L, mt);
    lua_pushstring(L, ".lookup");
    lua_pushvalue(L, -2);
    lua_rawset(L, mt);
    lua_getfenv(L, -1);  // the type's cache
    lua_remove(L, -2);
    lua_pushvalue(L, mt);
    lua_insert(L, -2);
    pushpeered(L);
    lua_call(L, 3, 1);
    ownfunction(L, -1);
    lua_pushstring(L, "__index");
    lua_insert(L, -2);
    lua_rawset(L, mt);
    lua_settop(L, top);
}

#else

void luab_detail::markpeered(lua_State*, int)
{
}

void luab_detail::frontindex(lua_State*, int)
{
}

#endif
