/*
 * Loads whole files and deciphers those that begin with the configured sign. The bytes come from
 * the file utilities, are compared with a snapshot of the signed-file settings, and pass through
 * XXTEA only when the sign matches; other files are returned as read. The Lua form wraps the first
 * one and frees its buffer after pushing.
 */
#include "external/extra/helper/CZHelperFunc.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "external/extra/helper/LuaResultState.h"
#include "external/extra/helper/SignedFileSettings.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "support/xxtea/xxtea.h"

NS_CC_BEGIN

unsigned char* CZHelperFunc::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    unsigned long size = 0;
    unsigned char* buf = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, pszMode, &size);
    if (!buf)
    {
        return nullptr;
    }
    if (size == 0)
    {
        delete[] buf;
        return nullptr;
    }
    // One copy, so that the flag, sign and key tested and used below belong together.
    SignedFileSettings::Snapshot settings = SignedFileSettings::shared().snapshot();
    size_t signLen = settings.sign.size();
    // The size test comes before memcmp to keep it inside the buffer, and the 32-bit bound
    // protects the length casts below.
    if (settings.enabled && size > signLen && std::memcmp(buf, settings.sign.data(), signLen) == 0
        && size - signLen <= 0xFFFFFFFFul)
    {
        xxtea_long plainLen = 0;
        unsigned char* plain = xxtea_decrypt(buf + signLen, static_cast<xxtea_long>(size - signLen),
                                             reinterpret_cast<const unsigned char*>(settings.key.data()),
                                             static_cast<xxtea_long>(settings.key.size()), &plainLen);
        delete[] buf;
        if (!plain)
        {
            CCLog("lantern: cannot decrypt signed file %s", pszFileName);
            return nullptr;
        }
        // XXTEA's result is released with free(), while callers use delete[], hence the copy.
        unsigned char* result = new (std::nothrow) unsigned char[plainLen ? plainLen : 1];
        if (result)
        {
            std::memcpy(result, plain, plainLen);
            if (pSize)
            {
                *pSize = plainLen;
            }
        }
        std::free(plain);
        return result;
    }
    if (pSize)
    {
        *pSize = size;
    }
    return buf;
}

int CZHelperFunc::getFileData(const char* pszFileName, lua_State* L)
{
    unsigned long size = 0;
    unsigned char* buf = getFileData(pszFileName, "rb", &size);
    if (!buf)
    {
        return 0;
    }
    // The stack is emptied only after the read, so a failure leaves it as it was.
    L = extra::LuaResultState::prepare(L);
    lua_pushlstring(L, reinterpret_cast<const char*>(buf), size);
    delete[] buf;
    return 1;
}

NS_CC_END
