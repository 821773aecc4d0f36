// Engine-object references and handler ids.

#include "scripting/lua/lantern_support/luab_fix.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "cocoa/CCObject.h"
#include "platform/CCCommon.h"
#include "platform/CCHash.h"
#include "scripting/lua/luab/luab_gen.h"

namespace {

// Ties engine objects to the Lua userdata that stand for them, and keeps Lua functions under
// integer ids. A push picks the Lua type of the object's dynamic class, reuses or creates its
// userdata, and on the first push into a state records pointer and type name under the object's
// refid. Removal goes the other way: from the refid it reads and clears those records, finds the
// userdata and detaches it. luabfix_open has to run on a state first, since it creates the
// registry tables the rest index. The class mapping, its cache and the function id counter are
// statics, shared by the states of the process.
struct TypeMapping
{
    // Entries are neither replaced nor erased, and the map's nodes stay put on a rehash, so the
    // c_str pointers given out by luabfix_get_type_mapping and kept in the cache stay valid.
    std::unordered_map<std::type_index, std::string> names;
    // The first class added for a hash keeps the slot; it is read to report collisions, not to
    // find a Lua type.
    std::unordered_map<uint32_t, std::type_index> byHash;
};

TypeMapping& mapping()
{
    // Built on first use, so a mapping can be added from another file's static initializer.
    static TypeMapping m;
    return m;
}

// The last id handed out. It is incremented before use, so the first id is 1 and 0 stays free to
// mean "not a function".
int s_function_refid = 0;

/** The registry tables of this file, reached by light-userdata keys besides their names. */
enum FixTable
{
    kPtrTable,
    kTypeTable,
    kFunctionTable,
    kFixTables
};

const char* const kFixTableNames[kFixTables] = {LUABFIX_REFID_PTR_MAPPING, LUABFIX_REFID_TYPE_MAPPING,
                                                 LUABFIX_REFID_FUNCTION_MAPPING};
// The addresses of these bytes are the keys; their contents carry nothing.
char s_fixkeys[kFixTables];

void getregtable(lua_State* L, FixTable t)
{
    luab_getregistrytable(L, &s_fixkeys[t], kFixTableNames[t]);
}

/** Pushes registry[name] (raw). */
void getregtable(lua_State* L, const char* name)
{
    lua_pushstring(L, name);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void newregtable(lua_State* L, FixTable t)
{
    lua_newtable(L);
    luab_setregistrytable(L, &s_fixkeys[t], kFixTableNames[t]);
}

/** The mapped Lua type of a class, from a small cache by type identity before the map. */
struct MappingCacheEntry
{
    const std::type_info* type;
    // Null is a cached answer too: the class had no mapping at that generation.
    const char* name;
    unsigned generation;
};

MappingCacheEntry s_mappingCache[64];
// Raised with each new mapping, which makes the whole cache stale at once. Starting at 1 keeps the
// zero-initialised entries from matching.
unsigned s_mappingGeneration = 1;

const char* cachedmapping(const std::type_info& type)
{
    // One slot per address, with a newcomer overwriting the old entry. The shift drops low bits
    // that alignment makes alike: 0x1230 gives 0x123 & 63 = 35, and 0x1630 gives 35 as well, so
    // those two would evict each other.
    MappingCacheEntry& e = s_mappingCache[(reinterpret_cast<uintptr_t>(&type) >> 4) & 63];
    if (e.type == &type && e.generation == s_mappingGeneration)
        return e.name;
    const char* name = luabfix_get_type_mapping(type);
    e = {&type, name, s_mappingGeneration};
    return name;
}

/**
 * The mapped Lua type of the class, else of its nearest mapped base (the first base line first),
 * read off the class's base records; null when none is mapped.
 */
const char* nearestmapping(const std::type_info& type, int depth)
{
    if (const char* name = cachedmapping(type))
        return name;
    if (depth > 64)
        return nullptr;
    // The C++ ABI uses this record for a class with one public, non-virtual base; other classes
    // with bases have the __vmi record below. A class without bases matches neither cast and ends
    // the search.
    if (auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return nearestmapping(*single->__base_type, depth + 1);
    if (auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type))
    {
        for (unsigned int i = 0; i < multiple->__base_count; ++i)
        {
            // The search is depth-first: a mapped ancestor far up the first base wins over a
            // second base that is mapped directly.
            if (const char* name = nearestmapping(*multiple->__base_info[i].__base_type, depth + 1))
                return name;
        }
    }
    return nullptr;
}

/** The Lua type of an engine object's run-time class (the runtime's luab_RuntimeClass). */
const char* runtimeclass(void* object)
{
    // The typeid of a dereferenced polymorphic object is its dynamic class, so the pointer must be
    // non-null and hold the CCObject address itself, not that of a derived class.
    return nearestmapping(typeid(*static_cast<lantern::CCObject*>(object)), 0);
}

/** Pushes the box table of the type name's metatable (or the default box table). */
void pushboxtableof(lua_State* L, const char* type)
{
    lua_getfield(L, LUA_REGISTRYINDEX, type);
    if (lua_istable(L, -1))
    {
        lua_pushstring(L, LUAB_UBOX);
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_istable(L, -1))
            return;
    }
    // One value is left on either path, the non-table registry entry or the metatable's missing
    // box, so a single pop suffices.
    lua_pop(L, 1);
    getregtable(L, LUAB_UBOX);
}

/** Tracks an engine object that a plain push boxes (the runtime's luab_ObjectTrack). */
void trackobject(lua_State* L, void* object)
{
    auto* o = static_cast<lantern::CCObject*>(object);
    // Pushed for the side effects, the id, the records and the value root; the userdata itself is
    // then dropped from the stack.
    luabfix_pushusertype_ccobject(L, static_cast<int>(o->objectId), &o->scriptId, o, "CCObject");
    lua_pop(L, 1);
}

}  // namespace

void luabfix_open(lua_State* L)
{
    luab_setruntimeclass(&runtimeclass);
    luab_setobjecttrack(&trackobject);
    newregtable(L, kPtrTable);
    newregtable(L, kTypeTable);
    newregtable(L, kFunctionTable);
}

void luabfix_add_type_mapping(const std::type_info& type, const char* name)
{
    TypeMapping& m = mapping();
    std::type_index key(type);
    if (m.names.count(key))
        return;
    m.names.emplace(key, name ? name : "");
    // As the first name stays, the cached answers this outdates are the nulls: a class looked up
    // before it was mapped must be looked up again.
    ++s_mappingGeneration;
    uint32_t hash = lantern::class_hash_code(type);
    auto it = m.byHash.find(hash);
    if (it == m.byHash.end())
        m.byHash.emplace(hash, key);
    else if (it->second != key)
        lantern::CCLog("class hash 0x%08x of %s collides with %s; both keep their Lua types",
                       hash, type.name(), it->second.name());
}

const char* luabfix_get_type_mapping(const std::type_info& type)
{
    TypeMapping& m = mapping();
    auto it = m.names.find(std::type_index(type));
    return it == m.names.end() ? nullptr : it->second.c_str();
}

int luabfix_pushusertype_ccobject(lua_State* L, int refid, int* p_refid, lantern::CCObject* ptr,
                                  const char* type)
{
    if (!ptr || !p_refid)
    {
        lua_pushnil(L);
        return -1;
    }
    // This asks for the exact class and does not climb to the bases as runtimeclass does; an
    // unmapped subclass goes under the caller's type.
    const char* mapped = cachedmapping(typeid(*ptr));
    if (mapped)
        type = mapped;
    // The id lives in the object behind p_refid, so it outlasts this call and is seen by later
    // pushes into any state.
    const bool fresh = *p_refid == 0;
    if (fresh)
        *p_refid = refid;
    // Rooted under its own type: its ids were recorded on its first push, unless another writer
    // rooted it before that push. An object never pushed is in no value root while only pushes
    // write the roots.
    const int rooted = fresh && luab_rootsbypushonly() ? 0 : luab_pushrooted(L, ptr, type);
    if (rooted > 0 && !fresh)
        return 0;
    // Recorded on the first push into this state (an id set by another state has no records
    // here); an id set just now has none yet.
    bool recorded = false;
    if (!fresh)
    {
        getregtable(L, kPtrTable);
        lua_rawgeti(L, -1, *p_refid);
        recorded = !lua_isnil(L, -1);
        lua_pop(L, 2);
    }
    if (!recorded)
    {
        // An id the object already has wins over the argument: with *p_refid at 7, a call with
        // refid 9 still records under 7.
        refid = *p_refid;
        getregtable(L, kPtrTable);
        lua_pushinteger(L, refid);
        lua_pushlightuserdata(L, ptr);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        getregtable(L, kTypeTable);
        lua_pushinteger(L, refid);
        luab_pushinterned(L, type);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    // A fresh object that another writer rooted keeps that userdata, now with its ids.
    if (rooted <= 0)
        luab_pushnewusertype_and_addtoroot(L, ptr, type, rooted);
    return 0;
}

int luabfix_remove_ccobject_by_refid(lua_State* L, int refid)
{
    if (refid == 0)
        return -1;
    int top = lua_gettop(L);
    getregtable(L, kPtrTable);
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    if (!lua_islightuserdata(L, -1))
    {
        lua_settop(L, top);
        return -2;
    }
    void* ptr = lua_touserdata(L, -1);
    lua_pop(L, 1);
    lua_pushinteger(L, refid);
    lua_pushnil(L);
    // Cleared before the userdata is looked for, so a second removal with the same id ends at -2.
    lua_rawset(L, -3);
    lua_settop(L, top);

    getregtable(L, kTypeTable);
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    // Copied out of Lua, because the record that may be the string's last reference is cleared
    // below.
    std::string type = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    bool hasType = lua_isstring(L, -1) != 0;
    lua_pop(L, 1);
    if (hasType)
    {
        lua_pushinteger(L, refid);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_settop(L, top);

    int result = 0;
    // The userdata to detach: the type's box entry, else the one the value root holds.
    if (hasType)
    {
        pushboxtableof(L, type.c_str());
        if (lua_istable(L, -1))
        {
            lua_pushlightuserdata(L, ptr);
            lua_rawget(L, -2);
        }
        else
        {
            lua_pushnil(L);
        }
        lua_remove(L, -2);
        if (lua_isnil(L, -1))
        {
            printf("[LUA ERROR] remove CCObject with NULL ubox, refid: %d, ptr: %x, type: %s\n", refid,
                   static_cast<unsigned int>(reinterpret_cast<uintptr_t>(ptr)), type.c_str());
            result = -3;
        }
        else if (lua_type(L, -1) != LUA_TUSERDATA)
        {
            printf("[LUA ERROR] remove CCObject with NULL userdata, refid: %d, ptr: %p, type: %s\n", refid,
                   ptr, type.c_str());
            result = -1;
        }
    }
    else
    {
        printf("[LUA ERROR] remove CCObject with NULL type, refid: %d, ptr: %p\n", refid, ptr);
        lua_pushnil(L);
        result = -1;
    }
    // The failures above leave a non-userdata on top. The value root then gets a try, while result
    // keeps the failure code even if the detach succeeds.
    if (lua_type(L, -1) != LUA_TUSERDATA)
    {
        lua_pop(L, 1);
        getregtable(L, LUAB_VALUE_ROOT);
        if (lua_istable(L, -1))
        {
            lua_pushlightuserdata(L, ptr);
            lua_rawget(L, -2);
        }
        else
        {
            lua_pushnil(L);
        }
        lua_remove(L, -2);
    }
    // The userdata's first word must still be this object's pointer; one that holds another
    // pointer is left alone.
    if (lua_type(L, -1) == LUA_TUSERDATA && *static_cast<void**>(lua_touserdata(L, -1)) == ptr)
        luab_detach(L, -1);
    getregtable(L, LUAB_VALUE_ROOT);
    const bool hasRoot = lua_istable(L, -1);
    lua_pop(L, 1);
    if (hasRoot)
        luab_remove_value_from_root(L, ptr);
    fflush(stdout);
    lua_settop(L, top);
    return result;
}

void luabfix_hand_to_script(lua_State* L, lantern::CCObject* object)
{
    if (!object)
        return;
    // Pushed with objectId as its refid, because luabfix_release_script_refs looks up the pointer
    // by the id counted in the next call.
    luabfix_pushusertype_ccobject(L, static_cast<int>(object->objectId), &object->scriptId, object, "CCObject");
    lua_pop(L, 1);
    luab_addscriptref(L, object->objectId);
}

void luabfix_release_script_refs(lua_State* L)
{
    for (const auto& ref : luab_takescriptrefs(L))
    {
        getregtable(L, kPtrTable);
        lua_pushinteger(L, static_cast<lua_Integer>(ref.first));
        lua_rawget(L, -2);
        // An id whose record has been cleared by removal gives null here, and the loop below then
        // does nothing.
        auto* object = static_cast<lantern::CCObject*>(lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr);
        lua_pop(L, 2);
        for (int i = 0; object && i < ref.second && object->retainCount() > 0; ++i)
        {
            // Asked before the release, since the last release destroys the object and the loop
            // condition would then read freed memory. With 3 counted references and a retain count
            // of 2, the second release is the last and the third is not tried.
            const bool last = object->isSingleReference();
            object->release();
            if (last)
                break;
        }
    }
}

int luabfix_ref_function(lua_State* L, int lo, int def)
{
    if (!lua_isfunction(L, lo))
        return 0;
    // Made absolute because two pushes come before lua_pushvalue: -1 with 5 values on the stack
    // becomes 5. Pseudo-indices do not depend on the top and pass unchanged.
    int idx = lo > 0 || lo <= LUA_REGISTRYINDEX ? lo : lua_gettop(L) + 1 + lo;
    // Storing the same function twice gives two ids, each needing its own removal.
    ++s_function_refid;
    getregtable(L, kFunctionTable);
    lua_pushinteger(L, s_function_refid);
    lua_pushvalue(L, idx);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return s_function_refid;
}

void luabfix_get_function_by_refid(lua_State* L, int refid)
{
    getregtable(L, kFunctionTable);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    // An unknown or removed id reads as nil, so one value is pushed in every case.
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

void luabfix_remove_function_by_refid(lua_State* L, int refid)
{
    getregtable(L, kFunctionTable);
    lua_pushinteger(L, refid);
    luab_rawclear(L, -2);
    lua_pop(L, 1);
}

int luabfix_isfunction(lua_State* L, int lo, const char* type, int def, luab_CheckError* err)
{
    int top = lua_gettop(L);
    // An index outside the stack counts as absent, and so does a pseudo-index: with 2 values, both
    // 3 and -3 fail here without being read.
    bool present = lo > 0 ? lo <= top : -lo <= top;
    if (present && lua_isfunction(L, lo))
        return 1;
    if (err)
    {
        err->argIndex = lo;
        err->isArray = 0;
        err->expected = "[not function]";
    }
    return 0;
}

int luabfix_istable(lua_State* L, int lo, const char* type, int def, luab_CheckError* err)
{
    return luab_istable(L, lo, def, err);
}

int luabfix_totable(lua_State* L, int lo, int def)
{
    // Nothing is converted: the table stays in its stack slot and the index stands for it.
    return lo;
}

void luabfix_autorelease_on_throw::operator()(lantern::CCObject* object) const
{
    if (object)
        object->autorelease();
}
