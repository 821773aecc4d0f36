/*
 * Hand-written Lua bindings for reading files, copying point lists and decoding images. The
 * functions ending in 00 check the script's arguments, fetch the live object, call the engine and
 * push one result. fetchPoints and luab_Lantern_pointsAt work together through a registry table:
 * the first files each copied run under its CCPoint, the second derives the number of points from
 * the block found there. Both image functions pass the script's format number through imageFormat.
 */
#include "scripting/lua/lantern_support/luab_Lantern_manual.h"

#include <algorithm>
#include <memory>

#include "cocoa/CCPointArray.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"

using lantern::CCFileUtils;

namespace {

struct FreeBuffer
{
    void operator()(unsigned char* p) const { delete[] p; }
};

// Pushes the buffer as a string of exactly size bytes, or nil when there is none or it is empty.
void pushBytes(lua_State* L, unsigned char* data, unsigned long size)
{
    // Takes ownership before the branch, so the buffer is freed after Lua has copied it and also
    // when a buffer of size 0 gives nil.
    std::unique_ptr<unsigned char[], FreeBuffer> owned(data);
    if (data && size != 0)
        lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    else
        lua_pushnil(L);
}

// A script's format number; numbers that name no format decode by content.
lantern::EImageFormat imageFormat(int format)
{
    // The range check keeps the cast below to values between the first and last enumerators;
    // kFmtUnKnown is the upper bound and passes unchanged.
    if (format < lantern::kFmtJpg || format > lantern::kFmtUnKnown)
        return lantern::kFmtUnKnown;
    return static_cast<lantern::EImageFormat>(format);
}

/** Pushes the table that maps a CCPoint from fetchPoints (weak key) to the block of its run. */
void pointRuns(lua_State* L)
{
    static const char* const key = "luab_Lantern_point_runs";
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    // This second table becomes the metatable. With weak keys an entry does not keep its CCPoint
    // alive, and once that is collected the entry no longer holds the block.
    lua_newtable(L);
    lua_pushstring(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    // setfield pops the copy, which leaves the table itself on the stack, as in the early return
    // above.
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
}

}  // namespace

int luab_Lantern_CCFileUtils_getFileData00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, "CCFileUtils", 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        const char* name = luab_tostring(L, 2, nullptr);
        CCFileUtils* self = luab_liveself<CCFileUtils, CCFileUtils>(L, "getFileData");
        unsigned long size = 0;
        unsigned char* data = self->getFileData(name, "rb", &size);
        pushBytes(L, data, size);
        return 1;
    }
    // The checks are joined by &&, so err describes the first one that failed.
    luab_functionerror(L, "getFileData", &err);
    return 0;
}

int luab_Lantern_CCFileUtils_getFileDataFromZip00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, "CCFileUtils", 0, &err) && luab_isstring(L, 2, 0, &err) &&
        luab_isstring(L, 3, 0, &err) && luab_isnoobj(L, 4, &err))
    {
        const char* archive = luab_tostring(L, 2, nullptr);
        const char* entry = luab_tostring(L, 3, nullptr);
        CCFileUtils* self = luab_liveself<CCFileUtils, CCFileUtils>(L, "getFileDataFromZip");
        unsigned long size = 0;
        unsigned char* data = self->getFileDataFromZip(archive, entry, &size);
        pushBytes(L, data, size);
        return 1;
    }
    luab_functionerror(L, "getFileDataFromZip", &err);
    return 0;
}

int luab_Lantern_CCPointArray_fetchPoints00(lua_State* L)
{
    lantern::CCPointArray* self = luab_selfonly<lantern::CCPointArray>(L, "CCPointArray", "fetchPoints");
    std::unique_ptr<lantern::CCPoint[]> points(self->fetchPoints());
    if (!points)
    {
        lua_pushnil(L);
        return 1;
    }
    // The points live in a block that Lua owns; the CCPoint pushed addresses the first one and
    // keeps the block alive, so drawing calls can read every point of the run.
    const unsigned int count = self->count();
    // From here the stack grows to block, point, table. Pushing -2 and then -4 copies the point
    // and the block, and rawset stores table[point] = block. Without that entry nothing would hold
    // the block once it leaves the stack.
    void* block = lua_newuserdata(L, sizeof(lantern::CCPoint) * count);
    lantern::CCPoint* run = static_cast<lantern::CCPoint*>(block);
    std::copy(points.get(), points.get() + count, run);
    luab_pushusertype(L, run, "CCPoint");
    pointRuns(L);
    lua_pushvalue(L, -2);
    lua_pushvalue(L, -4);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    // Takes the block from under the point, so the CCPoint is the single result.
    lua_remove(L, -2);
    return 1;
}

unsigned int luab_Lantern_pointsAt(lua_State* L, int lo)
{
    if (!lua_isuserdata(L, lo) || !luab_tousertype(L, lo, nullptr))
        return 0;
    // Made absolute before anything is pushed, as a relative index would then name another slot:
    // with five values on the stack, -1 becomes 5.
    lo = lo < 0 ? lua_gettop(L) + lo + 1 : lo;
    pointRuns(L);
    lua_pushvalue(L, lo);
    lua_rawget(L, -2);
    // The lookup goes by the userdata's identity, not by coordinates. A block of three points is
    // three times sizeof(CCPoint) long and gives 3; a point without an entry yields nil and counts
    // as 1.
    const unsigned int count =
        lua_isuserdata(L, -1) ? static_cast<unsigned int>(lua_objlen(L, -1) / sizeof(lantern::CCPoint)) : 1;
    lua_pop(L, 2);
    return count;
}

int luab_Lantern_CCImage_initWithImageData00(lua_State* L)
{
    luab_CheckError err;
    // The data must be a Lua string: a bare pointer with a script-given length could read any memory.
    if (luab_isusertype(L, 1, "CCImage", 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luab_isstring(L, 2, 0, &err) && luab_isnumber(L, 3, 0, &err) && luab_isnumber(L, 4, 1, &err) &&
        luab_isnumber(L, 5, 1, &err) && luab_isnumber(L, 6, 1, &err) && luab_isnumber(L, 7, 1, &err) &&
        luab_isnoobj(L, 8, &err))
    {
        // Takes the string's true length, since image bytes may contain zeros.
        size_t available = 0;
        const char* bytes = lua_tolstring(L, 2, &available);
        int length = luab_num_int(luab_tonumber(L, 3, 0));
        // An omitted format means decoding by content; width and height default to 0 and bits to
        // 8.
        lantern::EImageFormat format = imageFormat(luab_num_int(luab_tonumber(L, 4, lantern::kFmtUnKnown)));
        int width = luab_num_int(luab_tonumber(L, 5, 0));
        int height = luab_num_int(luab_tonumber(L, 6, 0));
        int bits = luab_num_int(luab_tonumber(L, 7, 8));
        lantern::CCImage* self = luab_liveself<lantern::CCImage>(L, "initWithImageData");
        // Negative lengths become 0 before the cast to size_t, which would turn them into huge
        // values. For a 40-byte string, a length of 100 gives 40 and -5 gives 0.
        length = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(length, 0)), available));
        bool ok = self->initWithImageData(const_cast<char*>(bytes), length, format, width, height, bits);
        luab_pushboolean(L, ok ? 1 : 0);
        return 1;
    }
    luab_functionerror(L, "initWithImageData", &err);
    return 0;
}

bool luab_Lantern_initImageWithFile(lantern::CCImage* image, const char* path, int format, bool threadSafe)
{
    if (!path)
    {
        // The path goes to the file utilities, which refuse a missing one.
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        if (threadSafe)
        {
            unsigned long size = 0;
            // Any buffer returned is freed at once, and delete[] on null does nothing; the image
            // stays untouched.
            delete[] files->getFileData(nullptr, "rb", &size);
        }
        else
        {
            files->fullPathForFilename(nullptr);
        }
        return false;
    }
    return threadSafe ? image->initWithImageFileThreadSafe(path, imageFormat(format))
                      : image->initWithImageFile(path, imageFormat(format));
}
