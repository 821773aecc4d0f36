#ifndef LANTERN_SCRIPTING_LUA_LUAB_LUAB_GEN_H
#define LANTERN_SCRIPTING_LUA_LUAB_LUAB_GEN_H

// Small helpers that generated binding functions use beside the runtime: number conversions
// that are defined for every Lua number, and a few checks and reads.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "scripting/lua/luab/luab.h"
#include "support/ccUtils.h"

/** Truncated toward zero and saturated to 32 bits; NaN gives 0. */
inline int luab_num_int(double d)
{
    return lantern::ccSaturatingInt(d);
}

/** Truncated toward zero; negatives and NaN give 0, saturated at the top. */
inline unsigned int luab_num_uint(double d)
{
    if (!(d > 0))
        return 0;
    if (d >= 4294967295.0)
        return UINT_MAX;
    return static_cast<unsigned int>(d);
}

/**
 * Truncated toward zero and saturated to 32 signed bits, then taken as unsigned (mod 2^32):
 * -1 gives 4294967295; NaN gives 0.
 */
inline unsigned int luab_num_uint_wrap(double d)
{
    return static_cast<unsigned int>(luab_num_int(d));
}

/** The single-precision not-a-number whose 32 bits are all set. */
inline float luab_nan_float()
{
    const uint32_t bits = 0xFFFFFFFFu;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

/** The low 8 bits of the truncated value: 300 gives 44, -1 gives 255. */
inline unsigned char luab_num_uchar(double d)
{
    return static_cast<unsigned char>(static_cast<uint32_t>(luab_num_int(d)) & 0xFFu);
}

inline signed char luab_num_schar(double d)
{
    return static_cast<signed char>(static_cast<uint8_t>(static_cast<uint32_t>(luab_num_int(d))));
}

inline char luab_num_char(double d)
{
    return static_cast<char>(luab_num_schar(d));
}

inline short luab_num_short(double d)
{
    return static_cast<short>(static_cast<uint16_t>(static_cast<uint32_t>(luab_num_int(d))));
}

inline unsigned short luab_num_ushort(double d)
{
    return static_cast<unsigned short>(static_cast<uint32_t>(luab_num_int(d)) & 0xFFFFu);
}

/** Truncated toward zero and saturated to 64 bits; NaN gives 0. */
inline long long luab_num_llong(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775808.0)
        return LLONG_MAX;
    if (d <= -9223372036854775808.0)
        return LLONG_MIN;
    return static_cast<long long>(d);
}

/** The nearest float; values beyond the float range become infinities. */
inline float luab_num_float(double d)
{
    if (d > FLT_MAX)
        return INFINITY;
    if (d < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(d);
}

inline double luab_num_double(double d)
{
    return d;
}

template <class T>
struct luab_offset_probe
{
    static T object;  // never defined: only its address is taken, at compile time
};

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
/**
 * Does the base B sit at offset 0 inside D? A box holds an object's address as void*, and a
 * method of a Lua base reads it back as that base, so every Lua base must start where its
 * derived class starts. Evaluated at compile time; an abstract D cannot be probed and passes.
 */
template <class D, class B>
constexpr bool luab_base_at_zero()
{
    static_assert(std::is_base_of<B, D>::value, "the Lua base is no C++ base of the class");
    if constexpr (std::is_abstract<D>::value)
        return true;
    else
        return static_cast<const void*>(static_cast<const B*>(&luab_offset_probe<D>::object)) ==
               static_cast<const void*>(&luab_offset_probe<D>::object);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

/**
 * Pushes a new value record of the type made from the arguments, owned by Lua. A record that
 * needs no destructor lives inside its userdata; any other is made on the heap and given to
 * the collector.
 */
template <class T, class... A>
void luab_newrecord(lua_State* L, const char* type, A&&... args)
{
    if constexpr (std::is_trivially_destructible<T>::value && alignof(T) <= 8)
    {
        void* storage = luab_pushinlinerecord(L, sizeof(T), type);
        if (storage)
            new (storage) T(std::forward<A>(args)...);
    }
    else
    {
        std::unique_ptr<T> r(new T(std::forward<A>(args)...));
        luab_pushusertype(L, r.get(), type);
        luab_register_gc(L, lua_gettop(L));
        r.release();
    }
}

/** Fails (recording the expected name) when the argument is a present nil. */
inline int luab_isnotnil(lua_State* L, int lo, const char* expected, luab_CheckError* err)
{
    if (lo <= lua_gettop(L) && lua_isnil(L, lo))
    {
        err->argIndex = lo;
        err->isArray = 0;
        err->expected = expected;
        err->problem = nullptr;
        return 0;
    }
    return 1;
}

/** Runs a new object's init: false when it refused (an init without answer never does). */
template <class Init>
bool luab_runinit(Init&& init)
{
    if constexpr (std::is_void_v<decltype(init())>)
    {
        init();
        return true;
    }
    else
    {
        return init();
    }
}

/** Fails, with 'value' expected, when the argument is nil or not given. */
inline int luab_isgiven(lua_State* L, int lo, luab_CheckError* err)
{
    if (lo <= lua_gettop(L) && !lua_isnil(L, lo))
        return 1;
    err->argIndex = lo;
    err->isArray = 0;
    err->expected = "value";
    err->problem = nullptr;
    return 0;
}

/** The first of the string arguments at the indices that is nil or not given, or 0: the
 *  argument a null pointer came from when the engine refused one. */
int luab_nilstring(lua_State* L, const int* indices, int count);

/**
 * Raises the failed-check message `msg` ("#ferror in function '...'.") for the argument at the
 * index, saying what is wrong with it in place of its type.
 */
void luab_argerror(lua_State* L, int lo, const char* problem, const char* msg);

/** Raises the failed-check message for the string argument at the index. */
void luab_stringerror(lua_State* L, int lo, const char* msg);

/** The text, or null for an empty one (pushed as nil). */
inline const char* luab_nonempty(const char* text)
{
    return text && *text ? text : nullptr;
}

/** Is the argument present (not past the top)? */
inline bool luab_present(lua_State* L, int lo)
{
    return lo <= lua_gettop(L);
}

/**
 * Keeps the box at `owner` alive for as long as the field view at `view` lives, so that a view
 * into a record never outlives the record.
 */
void luab_keepowner(lua_State* L, int view, int owner);

/** Is the userdata at the index such a view? It is a part of its owner: `delete` and
 *  luab.takeownership refuse it. */
int luab_ispart(lua_State* L, int lo);

/**
 * Records the view at `view` as pointing into the engine object `owner` (its box pointer):
 * when the object's userdata is detached, the view is detached too, so that it answers the
 * invalid-self error instead of reading freed memory.
 */
void luab_keepview(lua_State* L, int view, void* owner);

/**
 * The references to an engine object (by its object id) that scripts own: one for an object made
 * with `new` and one per script `retain`. A script `release` or `autorelease` spends one, and is
 * refused with a Lua error naming the function when the script owns none: the references left
 * belong to the engine's holders (a parent, a pool, a cache), and spending theirs would free the
 * object under them.
 */
void luab_addscriptref(lua_State* L, unsigned int id);
void luab_dropscriptref(lua_State* L, unsigned int id, const char* fname);
/** Whether the script owns a reference to the object: `delete` spends only one of those. */
bool luab_hasscriptref(lua_State* L, unsigned int id);
/** Empties the table of script-owned references, handing back each object id with its count
 *  (the end of a test run's script, which lets go of all it owns). */
std::vector<std::pair<unsigned int, int>> luab_takescriptrefs(lua_State* L);
/** Forgets the script's references to an object that is being destroyed. */
void luab_forgetscriptrefs(lua_State* L, unsigned int id);

#endif
