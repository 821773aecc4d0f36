#ifndef LANTERN_EXTERNAL_EXTRA_HELPER_CZHELPERFUNC_H
#define LANTERN_EXTERNAL_EXTRA_HELPER_CZHELPERFUNC_H

#include <lua.hpp>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CZHelperFunc
{
public:
    /** Reads a whole file through the file utilities (the name is resolved along the search
     *  paths). A file that begins with the configured sign is deciphered with the configured
     *  XXTEA key. Returns a new[] buffer owned by the caller, or null; an empty file gives
     *  null. *pSize (when pSize is not null) is set only when a buffer is returned. */
    static unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);

    /** The script form: reads the file ("rb") as above and, on success, empties the stack of L
     *  (the default Lua engine's when null), pushes the content as one string (zero bytes
     *  kept) and returns 1; on failure pushes nothing and returns 0. */
    static int getFileData(const char* pszFileName, lua_State* L = nullptr);
};

NS_CC_END

#endif
