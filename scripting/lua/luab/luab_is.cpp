// Type names, errors and argument checks.

#include <cstring>

#include "scripting/lua/luab/luab_internal.h"

using namespace luab_detail;

namespace {

// Checks the arguments of bound functions and raises the errors for those that fail. A check
// answers 1 or 0 and describes a mismatch in the caller's luab_CheckError, which may be null.
// luab_error later turns that record into text and looks the argument up again for its actual
// type, so the stack must still hold the arguments then. Object checks compare a box's class with
// its metatable first, then ask the caches, and only then the registry and the super sets. A
// released object can still pass the type test; a separate liveness test catches it.
int fail(luab_CheckError* err, int lo, const char* expected)
{
    if (err)
    {
        err->argIndex = lo;
        err->isArray = 0;
        err->expected = expected;
        err->problem = nullptr;
    }
    return 0;
}

int failproblem(luab_CheckError* err, int lo, const char* expected, const char* problem)
{
    // fail resets problem to null, so the problem text has to be stored after it.
    fail(err, lo, expected);
    if (err)
        err->problem = problem;
    return 0;
}

const char* const kReleased = "a released object";
// Recognised by address, not by text: checkself looks for this very array in err->problem and puts
// kForeignSelf in its place, which luab_error again tests by address. A copy of the text would not
// match.
const char kForeignMetatable[] = "an object given another metatable";
// The problem of a method's self, which luab_error words as an invalid self.
const char kForeignSelf[] = "an invalid self";

/** Is the value at the absolute index an object box whose pointer was cleared? */
bool isreleased(lua_State* L, int idx)
{
    // An inline record is larger than BoxHead, so it is not reported as released here even when
    // its value is null.
    return lua_type(L, idx) == LUA_TUSERDATA && lua_objlen(L, idx) == sizeof(BoxHead)
           && !static_cast<BoxHead*>(lua_touserdata(L, idx))->value;
}

enum class Kind
{
    no,
    yes,
    foreign,  // an object userdata whose metatable is not its class
};

/** Is the userdata at the absolute index an object of the type or of a type derived from it? */
Kind isusertype(lua_State* L, int idx, const char* type, bool cache)
{
    const BoxHead* b = boxhead(L, idx);
    if (!b || !lua_getmetatable(L, idx))
        return Kind::no;
    const void* mtp = lua_topointer(L, -1);
    // This comes before the cache lookup because the cache is keyed by metatable: a box that was
    // merely given the metatable of an accepted type would otherwise pass.
    if (!ofclass(b, mtp))
    {
        lua_pop(L, 1);
        return Kind::foreign;
    }
    if (cache && cachedisa(L, mtp, type))
    {
        lua_pop(L, 1);
        return Kind::yes;
    }
    int mt = lua_gettop(L);
    luab_pushinterned(L, type);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // An unregistered type name reads as nil here, which equals no metatable, and the super set
    // then decides.
    bool kind = lua_rawequal(L, -1, mt) != 0;
    lua_pop(L, 1);
    if (!kind)
        kind = insuper(L, mt, type);
    // Only a pass is remembered; a failing test reads the registry and the super set again each
    // time.
    if (kind && cache)
        cacheisa(L, mtp, type);
    lua_pop(L, 1);
    return kind ? Kind::yes : Kind::no;
}

}  // namespace

bool luab_detail::hasownclass(lua_State* L, int idx)
{
    const BoxHead* b = boxhead(L, idx);
    if (!b || !lua_getmetatable(L, idx))
        return false;
    const bool own = ofclass(b, lua_topointer(L, -1));
    lua_pop(L, 1);
    return own;
}

bool luab_detail::insuper(lua_State* L, int mt, const char* type)
{
    // The super table maps a metatable to a set keyed by type names. A metatable without a set
    // answers false.
    getregtable(L, kSuperTable);
    lua_pushvalue(L, mt);
    lua_rawget(L, -2);
    bool kind = false;
    if (lua_istable(L, -1))
    {
        lua_pushstring(L, type);
        lua_rawget(L, -2);
        kind = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return kind;
}

bool luab_detail::pushtypemetatable(lua_State* L, const char* type)
{
    luab_pushinterned(L, type);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return true;
    // Any other value registered under the name gives way to nil, so exactly one value is pushed
    // either way.
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
}

// Pushes exactly one string and returns its text, so the pointer is good only while that string
// stays on the stack.
const char* luab_typename(lua_State* L, int lo)
{
    int idx = absindex(L, lo);
    if (!idx)
    {
        lua_pushstring(L, "[no object]");
        return lua_tostring(L, -1);
    }
    int t = lua_type(L, idx);
    if (t == LUA_TUSERDATA)
    {
        if (!lua_getmetatable(L, idx))
        {
            lua_pushstring(L, "userdata");
        }
        else
        {
            // The registry maps a metatable to its type name; this replaces the metatable on the
            // stack with that name.
            lua_rawget(L, LUA_REGISTRYINDEX);
            if (!lua_isstring(L, -1))
            {
                lua_pop(L, 1);
                lua_pushstring(L, "[undefined]");
            }
        }
    }
    else if (t == LUA_TTABLE)
    {
        lua_pushvalue(L, idx);
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (lua_isstring(L, -1))
        {
            lua_pushfstring(L, "class %s", lua_tostring(L, -1));
            // The bare name goes only after the formatted text has copied it.
            lua_remove(L, -2);
        }
        else
        {
            lua_pop(L, 1);
            lua_pushstring(L, "table");
        }
    }
    else
    {
        lua_pushstring(L, lua_typename(L, t));
    }
    return lua_tostring(L, -1);
}

namespace {

/** The type name of the argument for an error text: a class table reads as its class (the
 *  name of its metatable, "class X"), where luab_typename gives "table". */
const char* argtypename(lua_State* L, int lo)
{
    int idx = absindex(L, lo);
    if (idx && lua_type(L, idx) == LUA_TTABLE)
    {
        pushliteral(L, ".isclass");
        lua_rawget(L, idx);
        const bool isclass = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (isclass && lua_getmetatable(L, idx))
        {
            // The metatable is itself a table registered to a name, so luab_typename words it as
            // "class X".
            const char* name = luab_typename(L, -1);
            lua_remove(L, -2);
            return name;
        }
    }
    return luab_typename(L, lo);
}

}  // namespace

// A message without a leading '#' is raised as it stands and needs no record. "#f" words the
// record as a numbered argument, "#v" as a value, and the two characters are cut off. Any other
// letter after '#', or a null record, makes the call return without raising.
void luab_error(lua_State* L, const char* msg, luab_CheckError* err)
{
    // Raised like luaL_error: the calling script's position comes first when it is known.
    if (msg[0] != '#')
    {
        luaL_where(L, 1);
        lua_pushstring(L, msg);
        lua_concat(L, 2);
        lua_error(L);
        return;
    }
    if ((msg[1] != 'f' && msg[1] != 'v') || !err)
        return;
    const char* text = msg + 2;
    // With one value on the stack and argIndex 2, this reads "[no object]"; the string pushed here
    // then occupies slot 2 itself.
    const char* found = argtypename(L, err->argIndex);  // before anything else is pushed
    luaL_where(L, 1);
    if (err->problem == kForeignSelf)
    {
        lua_pushfstring(L, "%s\n     invalid 'self': %s; '%s' expected.\n", text, kForeignMetatable, err->expected);
    }
    else if (err->problem)
    {
        const char* what = msg[1] == 'f' ? lua_pushfstring(L, "argument #%d", err->argIndex) : "value";
        if (err->expected)
            lua_pushfstring(L, "%s\n     %s is %s; '%s' expected.\n", text, what, err->problem, err->expected);
        else
            lua_pushfstring(L, "%s\n     %s is %s.\n", text, what, err->problem);
        // For "#f" the "argument #N" text lies between the position and the message. It must stay
        // until the message is formatted, then go, as the concatenation below joins just the top
        // two values.
        if (msg[1] == 'f')
            lua_remove(L, -2);
    }
    else if (msg[1] == 'f')
    {
        if (err->isArray)
            lua_pushfstring(L, "%s\n     argument #%d is array of '%s'; array of '%s' expected.\n", text,
                            err->argIndex, found, err->expected);
        else
            lua_pushfstring(L, "%s\n     argument #%d is '%s'; '%s' expected.\n", text, err->argIndex,
                            found, err->expected);
    }
    else
    {
        if (err->isArray)
            lua_pushfstring(L, "%s\n     value is array of '%s'; array of '%s' expected.\n", text, found,
                            err->expected);
        else
            lua_pushfstring(L, "%s\n     value is '%s'; '%s' expected.\n", text, found, err->expected);
    }
    lua_concat(L, 2);
    lua_error(L);
}

int luab_isnoobj(lua_State* L, int lo, luab_CheckError* err)
{
    int idx;
    // Passes only past the last argument; an explicit nil counts as an extra argument and fails.
    if (argtype(L, lo, idx) == LUA_TNONE)
        return 1;
    return fail(err, lo, "[no object]");
}

// The sense is reversed: 1 means the value is nil, and the record is filled for that case. An
// absent argument answers 0.
int luab_isvaluenil(lua_State* L, int lo, luab_CheckError* err)
{
    int idx;
    if (argtype(L, lo, idx) == LUA_TNIL)
    {
        fail(err, lo, "value");
        return 1;
    }
    return 0;
}

int luab_isboolean(lua_State* L, int lo, int def, luab_CheckError* err)
{
    int idx = absindex(L, lo);
    if (!idx)
        return def ? 1 : fail(err, lo, "boolean");
    // An explicit nil passes whatever def says; def matters only for an absent argument.
    if (lua_isnil(L, idx) || lua_isboolean(L, idx))
        return 1;
    return fail(err, lo, "boolean");
}

int luab_isnumber(lua_State* L, int lo, int def, luab_CheckError* err)
{
    int idx;
    int t = argtype(L, lo, idx);
    if (t == LUA_TNONE)
        return def ? 1 : fail(err, lo, "number");
    // lua_isnumber also accepts a string that converts, such as "12". An explicit nil fails even
    // when def is set.
    if (t == LUA_TNUMBER || lua_isnumber(L, idx))
        return 1;
    return fail(err, lo, "number");
}

int luab_isstring(lua_State* L, int lo, int def, luab_CheckError* err)
{
    int idx = absindex(L, lo);
    if (!idx)
        return def ? 1 : fail(err, lo, "string");
    // Numbers pass too, since lua_isstring accepts them.
    if (lua_isnil(L, idx) || lua_isstring(L, idx))
        return 1;
    return fail(err, lo, "string");
}

int luab_istable(lua_State* L, int lo, int def, luab_CheckError* err)
{
    int idx = absindex(L, lo);
    if (!idx)
        return def ? 1 : fail(err, lo, "table");
    if (lua_istable(L, idx))
        return 1;
    return fail(err, lo, "table");
}

int luab_isuserdata(lua_State* L, int lo, int def, luab_CheckError* err)
{
    int idx = absindex(L, lo);
    if (!idx)
        return def ? 1 : fail(err, lo, "userdata");
    if (lua_isnil(L, idx) || lua_isuserdata(L, idx))
        return 1;
    return fail(err, lo, "userdata");
}

int luab_isusertable(lua_State* L, int lo, const char* type, int def, luab_CheckError* err)
{
    int idx = absindex(L, lo);
    if (!idx)
        return def ? 1 : fail(err, lo, type);
    if (!lua_istable(L, idx))
        return fail(err, lo, type);
    // A class table is known by its metatable's registered name, any other table by the name
    // registered for the table itself. Either way the key for the registry read below ends up on
    // top.
    pushliteral(L, ".isclass");
    lua_rawget(L, idx);
    bool isclass = !lua_isnil(L, -1);
    lua_pop(L, 1);
    const void* mtp = nullptr;
    if (isclass)
    {
        if (!lua_getmetatable(L, idx))
            return fail(err, lo, type);
        mtp = lua_topointer(L, -1);
        if (cachedclassname(L, mtp, type))
        {
            lua_pop(L, 1);
            return 1;
        }
    }
    else
    {
        lua_pushvalue(L, idx);
    }
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool pass = false;
    if (lua_type(L, -1) == LUA_TSTRING)
    {
        const char* name = lua_tostring(L, -1);
        // Constness may be added but not dropped: the type "const Node" accepts a table named
        // "Node", while "Node" refuses one named "const Node".
        pass = strcmp(name, type) == 0 ||
               (strncmp(type, "const ", 6) == 0 && strcmp(type + 6, name) == 0);
        if (pass && mtp)
            cacheclassname(L, mtp, type);
    }
    lua_pop(L, 1);
    return pass ? 1 : fail(err, lo, type);
}

int luab_detail::checkusertype(lua_State* L, int lo, const char* type, int def, luab_CheckError* err, bool cache)
{
    int idx;
    int t = argtype(L, lo, idx);
    if (t == LUA_TNONE)
        return def ? 1 : fail(err, lo, type);
    if (t == LUA_TNIL)
        return 1;
    if (t == LUA_TTABLE)
    {
        // The argument's own slot is overwritten, so later reads of it see the userdata. A table
        // without an instance stays a table and fails below.
        resolveinstance(L, idx);
        t = lua_type(L, idx);
    }
    if (t == LUA_TUSERDATA)
    {
        const Kind kind = isusertype(L, idx, type, cache);
        if (kind == Kind::yes)
            return 1;
        if (kind == Kind::foreign)
            return failproblem(err, lo, type, kForeignMetatable);
    }
    return fail(err, lo, type);
}

int luab_isusertype(lua_State* L, int lo, const char* type, int def, luab_CheckError* err)
{
    if (!checkusertype(L, lo, type, def, err, true))
        return 0;
    // A released self is answered first, by the method's null-self test.
    if (lo <= 1 || (lua_type(L, 1) == LUA_TUSERDATA && isreleased(L, 1)))
        return 1;
    return luab_islive(L, lo, err);
}

int luab_islive(lua_State* L, int lo, luab_CheckError* err)
{
    int idx;
    int t = argtype(L, lo, idx);
    if (t == LUA_TTABLE)
    {
        // Works on a copy, so the argument's slot keeps its table.
        lua_pushvalue(L, idx);
        resolveinstance(L, lua_gettop(L));
        const bool gone = isreleased(L, -1);
        lua_pop(L, 1);
        return gone ? failproblem(err, lo, nullptr, kReleased) : 1;
    }
    if (t == LUA_TUSERDATA && isreleased(L, idx))
        return failproblem(err, lo, nullptr, kReleased);
    return 1;
}

int luab_isenum(lua_State* L, int lo, int def, int low, int high, const char* name, luab_CheckError* err)
{
    if (!luab_isnumber(L, lo, def, err))
        return 0;
    int idx = absindex(L, lo);
    if (!idx)
        return 1;
    // The value the argument's int conversion gives: truncated toward zero, saturated, NaN 0.
    const double d = lua_tonumber(L, idx);
    const double v = d != d ? 0.0 : d;
    // Open bounds one step outside the range match truncation: for 0 to 3, -0.5 and 3.9 pass as 0
    // and 3, while -1 and 4 fail. Using doubles keeps low - 1 and high + 1 from overflowing an
    // int.
    if (!(v > static_cast<double>(low) - 1.0 && v < static_cast<double>(high) + 1.0))
        return failproblem(err, lo, name, "out of range");
    return 1;
}

namespace {

/** luab_isself for anything but a box whose type test is remembered. */
__attribute__((noinline)) int checkself(lua_State* L, const char* type, void** self, luab_CheckError* err)
{
    // With def 0 an absent self fails, but a nil one passes and goes on to the conversion below.
    if (!checkusertype(L, 1, type, 0, err, true))
    {
        if (err && err->problem == kForeignMetatable)
            err->problem = kForeignSelf;
        return 0;
    }
    *self = luab_tousertype(L, 1, nullptr);
    return 1;
}

}  // namespace

// The type name must have static storage, because cachedisaliteral compares its address alone. On
// success self may still be null, for a released object; on failure it is left unwritten. A cache
// miss runs the full test, which remembers a pass for the next call.
int luab_isself(lua_State* L, const char* type, void** self, luab_CheckError* err)
{
    // The common case first: an object box of a metatable that passed before.
    // Its class is its metatable unless marked (a script gave it another), and a marked class
    // is in no cache.
    void* u = lua_touserdata(L, 1);
    if (u)  // a light userdata has the length 0 of no box
    {
        const BoxHead* b = boxhead(u, lua_objlen(L, 1));
        if (b && cachedisaliteral(L, b->cls, type))
        {
            *self = b->value;
            return 1;
        }
    }
    return checkself(L, type, self, err);
}

void* luab_toself(lua_State* L, const char* type)
{
    void* self = nullptr;
    // Null stands both for a failed check and for a released self.
    return luab_isself(L, type, &self, nullptr) ? self : nullptr;
}

// Finds the first nil or absent argument among those listed, which luab_isstring lets through when
// nil; 0 means there is none, as no stack slot has that index.
int luab_nilstring(lua_State* L, const int* indices, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (lua_isnoneornil(L, indices[i]))
            return indices[i];
    }
    return 0;
}

void luab_argerror(lua_State* L, int lo, const char* problem, const char* msg)
{
    luab_CheckError err;
    failproblem(&err, lo, nullptr, problem);
    luab_error(L, msg, &err);
}

void luab_stringerror(lua_State* L, int lo, const char* msg)
{
    luab_CheckError err;
    // With no problem set, luab_error words the actual type: a nil second argument under "#f"
    // gives "argument #2 is 'nil'; 'string' expected."
    fail(&err, lo, "string");
    luab_error(L, msg, &err);
}
