/*
 * Hands file contents to Lua as strings. Both functions check the argument types, fetch the live
 * object, let the engine fill a buffer and its size, and leave the buffer to pushBytes, which
 * pushes one value and frees it. Arguments that fail a check go to the binding error with the
 * record the checks filled in.
 */
#include "scripting/lua/bindings/Lantern/CCFileUtils_manual.h"

#include <memory>

#include "platform/CCFileUtils.h"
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
    // Ownership is taken before the push; Lua copies the bytes, so the buffer can be freed on
    // return.
    std::unique_ptr<unsigned char[], FreeBuffer> owned(data);
    // The explicit size keeps zero bytes inside binary data, where a C string would end early.
    if (data && size != 0)
        lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    else
        lua_pushnil(L);
}

}  // namespace

int luab_Lantern_CCFileUtils_getFileData00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, "CCFileUtils", 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        const char* name = luab_tostring(L, 2, nullptr);
        CCFileUtils* self = luab_liveself<CCFileUtils, CCFileUtils>(L, "getFileData");
        // Starting from 0 means a read that reports no size gives nil.
        unsigned long size = 0;
        unsigned char* data = self->getFileData(name, "rb", &size);
        pushBytes(L, data, size);
        return 1;
    }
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
        // As above, the buffer belongs to this call until pushBytes takes it over.
        unsigned char* data = self->getFileDataFromZip(archive, entry, &size);
        pushBytes(L, data, size);
        return 1;
    }
    luab_functionerror(L, "getFileDataFromZip", &err);
    return 0;
}
