/*
 * Connects scripts to image decoding, from bytes in memory or from a file. Both paths turn the
 * script's format number into an engine format through the same helper. The memory path also
 * bounds the length by the string it was given, while the file path treats a null path apart,
 * without touching the image.
 */
#include "scripting/lua/bindings/Lantern/CCImage_manual.h"

#include <algorithm>

#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"

using lantern::CCFileUtils;

namespace {

// A script's format number; numbers that name no format decode by content.
lantern::EImageFormat imageFormat(int format)
{
    // The test relies on kFmtJpg being the lowest value and kFmtUnKnown the highest; a format
    // added outside that range would be decoded by content.
    if (format < lantern::kFmtJpg || format > lantern::kFmtUnKnown)
        return lantern::kFmtUnKnown;
    return static_cast<lantern::EImageFormat>(format);
}

}  // namespace

int luab_Lantern_CCImage_initWithImageData00(lua_State* L)
{
    luab_CheckError err;
    // The data must be a Lua string: a bare pointer with a script-given length could read any memory.
    if (luab_isusertype(L, 1, "CCImage", 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luab_isstring(L, 2, 0, &err) && luab_isnumber(L, 3, 0, &err) && luab_isnumber(L, 4, 1, &err) &&
        luab_isnumber(L, 5, 1, &err) && luab_isnumber(L, 6, 1, &err) && luab_isnumber(L, 7, 1, &err) &&
        luab_isnoobj(L, 8, &err))
    {
        // Lua reports the string's real length, zero bytes included, which is the upper bound for
        // the length argument.
        size_t available = 0;
        const char* bytes = lua_tolstring(L, 2, &available);
        int length = luab_num_int(luab_tonumber(L, 3, 0));
        // Arguments 4 to 7 may be left out; the defaults are an unknown format, width and height
        // 0, and 8 bits.
        lantern::EImageFormat format = imageFormat(luab_num_int(luab_tonumber(L, 4, lantern::kFmtUnKnown)));
        int width = luab_num_int(luab_tonumber(L, 5, 0));
        int height = luab_num_int(luab_tonumber(L, 6, 0));
        int bits = luab_num_int(luab_tonumber(L, 7, 8));
        lantern::CCImage* self = luab_liveself<lantern::CCImage>(L, "initWithImageData");
        // A negative length is raised to 0 before the cast, since as a size_t it would become huge
        // and pass the limit. For a 10-byte string, 50 becomes 10, 4 stays 4 and -3 becomes 0.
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
            // The call is made for the refusal alone; delete[] accepts null, so the result can be
            // freed whatever comes back.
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
