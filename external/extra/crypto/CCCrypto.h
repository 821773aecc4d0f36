#ifndef LANTERN_EXTERNAL_EXTRA_CRYPTO_CCCRYPTO_H
#define LANTERN_EXTERNAL_EXTRA_CRYPTO_CCCRYPTO_H

#include <lua.hpp>

namespace lantern {
namespace extra {

/**
 * One-shot byte transformations: XXTEA, AES-256, Base64, MD5 and hex text. The forms ending in
 * Lua leave exactly one value on the Lua state they are given (the default engine's when none)
 * and return 1.
 *
 * AES-256 runs in ECB mode with PKCS#7 padding, no IV, and a key zero-padded or cut to 32
 * bytes: servers decrypt this exact format. It gives no confidentiality against whoever holds
 * the client; do not use it for anything new.
 */
class CCCrypto
{
public:
    static int getAES256KeyLength();

    /** Bytes written to output, or 0 on failure (logged) or when output holds fewer than the
     *  result + 1 bytes (not logged). */
    static int cryptAES256(bool isDecrypt, const unsigned char* input, int inputLength, unsigned char* output,
                           int outputBufferLength, const unsigned char* key, int keyLength);
    static int encryptAES256Lua(const char* plaintext, int plaintextLength, const char* key, int keyLength,
                                lua_State* L = nullptr);
    static int decryptAES256Lua(const char* ciphertext, int ciphertextLength, const char* key, int keyLength,
                                lua_State* L = nullptr);

    /** A malloc'ed result the caller frees, or null with *resultLength 0. */
    static unsigned char* encryptXXTEA(const unsigned char* plaintext, int plaintextLength, const unsigned char* key,
                                       int keyLength, int* resultLength);
    static unsigned char* decryptXXTEA(const unsigned char* ciphertext, int ciphertextLength,
                                       const unsigned char* key, int keyLength, int* resultLength);
    static int encryptXXTEALua(const char* plaintext, int plaintextLength, const char* key, int keyLength,
                               lua_State* L = nullptr);
    static int decryptXXTEALua(const char* ciphertext, int ciphertextLength, const char* key, int keyLength,
                               lua_State* L = nullptr);

    /** Characters written, the terminating zero included; 0, writing nothing, when the output
     *  buffer is too small. */
    static int encodeBase64(const unsigned char* input, int inputLength, char* output, int outputBufferLength);
    static int encodeBase64Lua(const char* input, int inputLength, lua_State* L = nullptr);
    static int decodeBase64Lua(const char* input, lua_State* L = nullptr);

    static void MD5(const void* input, int inputLength, unsigned char* output);
    /** Digests a file; false, leaving output untouched, when it cannot be read. */
    static bool MD5File(const char* path, unsigned char* output);
    /** Pushes the digest of the text up to its first zero byte (kept so: servers compare these
     *  digests), as 16 raw bytes or 32 hex digits. */
    static int MD5Lua(const char* input, bool isRawOutput, lua_State* L = nullptr);
    /** The hex digest of a file, or nil when it cannot be read. */
    static int MD5FileLua(const char* path, lua_State* L = nullptr);

    /** Lower-case hex text of the bytes, new[]'d; the caller delete[]s it. */
    static char* bin2hex(const unsigned char* input, int length);

private:
    static int cryptAES256Lua(bool isDecrypt, const char* input, int inputLength, const char* key, int keyLength,
                              lua_State* L);
    static int encodingBase64Lua(bool isDecoding, const char* input, int inputLength, lua_State* L);
    static int pushXXTEAResult(unsigned char* result, int length, lua_State* L);
};

}  // namespace extra
}  // namespace lantern

#endif
