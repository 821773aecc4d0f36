#ifndef LANTERN_EXTERNAL_EXTRA_HELPER_CZHELPERFUNC_H
#define LANTERN_EXTERNAL_EXTRA_HELPER_CZHELPERFUNC_H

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
};

NS_CC_END

#endif
