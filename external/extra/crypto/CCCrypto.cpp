/*
 * Offers AES-256, XXTEA, Base64 and MD5 to C++ callers and to Lua. The methods ending in Lua get
 * their state from LuaResultState::prepare, run the plain operation and leave one result on the
 * stack. Failures inside a cipher reach Lua as a result of length 0, whereas bad Base64 arguments
 * and an unreadable file give nil. Buffers change hands in two ways: XXTEA results are released
 * with std::free, bin2hex results with delete[].
 */
#include "external/extra/crypto/CCCrypto.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <openssl/evp.h>
#include <unistd.h>

#include "external/extra/crypto/base64/Base64.h"
#include "external/extra/helper/LuaResultState.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostFiles.h"
#include "support/xxtea/xxtea.h"

namespace lantern {
namespace extra {

namespace {

const int kAES256KeyLength = 32;
const int kAESBlock = 16;
// Gives the XXTEA calls a valid pointer when the key is null; the key length passed with it is
// then 0.
const unsigned char kNoKey[1] = {0};

// Failure statuses of the one-shot cipher call.
enum CipherStatus
{
    // These values stay within this file: cryptAES256 turns anything but kCipherSuccess into a log
    // line and a return of 0.
    kCipherSuccess = 0,
    kCipherParamError = -4300,
    kCipherBufferTooSmall = -4301,
    kCipherMemoryFailure = -4302,
    kCipherAlignmentError = -4303,
    kCipherDecodeError = -4304,
    kCipherUnimplemented = -4305,
    kCipherUnknown = -4306,
};

const char* cipherStatusText(int status)
{
    switch (status)
    {
    case kCipherParamError: return "param error";
    case kCipherBufferTooSmall: return "buffer too small";
    case kCipherMemoryFailure: return "memory failure";
    case kCipherAlignmentError: return "alignment error";
    case kCipherDecodeError: return "decode error";
    case kCipherUnimplemented: return "unimplemented";
    default: return "unknown error";
    }
}

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

struct DigestContextFree
{
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// AES-256-ECB with PKCS#7 padding into out (room for inLength + 16 bytes).
int aes256ECB(bool decrypt, const unsigned char* key, const unsigned char* in, int inLength, unsigned char* out,
              int outSize, int* produced)
{
    *produced = 0;
    // A null input is accepted only together with length 0.
    if ((!in && inLength > 0) || inLength < 0 || !out)
    {
        return kCipherParamError;
    }
    // Ciphertext comes in whole blocks, so 20 bytes are refused when decrypting; when encrypting,
    // padding fills up any length.
    if (decrypt && inLength % kAESBlock != 0)
    {
        return kCipherAlignmentError;
    }
    // PKCS#7 adds 1 to 16 bytes, and a full block when the input already fits: 20 bytes become 32,
    // and 16 bytes become 32 too. The sum cannot overflow because cryptAES256 limits the length
    // first.
    if (outSize < inLength + kAESBlock)
    {
        return kCipherBufferTooSmall;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
    {
        return kCipherMemoryFailure;
    }
    // ECB takes no initialization vector, hence the null after the key. OpenSSL reads 32 bytes
    // from key, whatever length the caller's key had.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key, nullptr, decrypt ? 0 : 1) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 1) != 1)
    {
        return kCipherUnknown;
    }
    int n = 0;
    // Empty input skips the update; encrypting it still yields one block of padding from the final
    // call.
    if (inLength > 0 && EVP_CipherUpdate(ctx.get(), out, &n, in, inLength) != 1)
    {
        return kCipherUnknown;
    }
    int tail = 0;
    // The last block is written behind the n bytes already produced. When decrypting, the padding
    // is checked here, so a wrong key or damaged data usually shows up as a decode error, and
    // empty ciphertext fails here as well.
    if (EVP_CipherFinal_ex(ctx.get(), out + n, &tail) != 1)
    {
        return decrypt ? kCipherDecodeError : kCipherUnknown;
    }
    *produced = n + tail;
    return kCipherSuccess;
}

}  // namespace

int CCCrypto::getAES256KeyLength()
{
    return kAES256KeyLength;
}

int CCCrypto::cryptAES256(bool isDecrypt, const unsigned char* input, int inputLength, unsigned char* output,
                          int outputBufferLength, const unsigned char* key, int keyLength)
{
    // The key is fitted to 32 bytes: a 5-byte key is followed by 27 zero bytes, and of a 40-byte
    // key only the first 32 count.
    unsigned char key32[kAES256KeyLength] = {};
    if (key && keyLength > 0)
    {
        std::memcpy(key32, key, keyLength < kAES256KeyLength ? keyLength : kAES256KeyLength);
    }
    const char* op = isDecrypt ? "Decrypt" : "Encrypt";
    // The upper limit keeps inputLength + 16 within an int.
    if (inputLength < 0 || inputLength > 0x7fffffff - kAESBlock)
    {
        CCLog("[CCCrypto] cryptAES256(%s) %s", op, cipherStatusText(kCipherParamError));
        return 0;
    }
    // The cipher runs in a buffer of its own, so output stays untouched on failure and may overlap
    // input.
    const int workSize = inputLength + kAESBlock;
    std::unique_ptr<unsigned char[]> work(new (std::nothrow) unsigned char[workSize]);
    int produced = 0;
    const int status = work ? aes256ECB(isDecrypt, key32, input, inputLength, work.get(), workSize, &produced)
                            : static_cast<int>(kCipherMemoryFailure);
    if (status != kCipherSuccess)
    {
        CCLog("[CCCrypto] cryptAES256(%s) %s", op, cipherStatusText(status));
        return 0;
    }
    // One byte more than the result is required, so that a zero byte follows it after the memset:
    // 16 bytes of plaintext give 32 and need a buffer of 33. A buffer that is too small returns 0
    // without a log line.
    if (!output || outputBufferLength < produced + 1)
    {
        return 0;
    }
    std::memset(output, 0, outputBufferLength);
    std::memcpy(output, work.get(), produced);
    return produced;
}

int CCCrypto::cryptAES256Lua(bool isDecrypt, const char* input, int inputLength, const char* key, int keyLength,
                             lua_State* L)
{
    L = LuaResultState::prepare(L);
    int n = 0;
    std::unique_ptr<unsigned char[]> out;
    if (inputLength >= 0 && inputLength <= 0x7fffffff - kAES256KeyLength)
    {
        // The 32 spare bytes cover the padding of up to 16 and the extra byte cryptAES256 asks
        // for: 16 bytes of input get 48, where 33 are needed.
        const int size = inputLength + kAES256KeyLength;
        out.reset(new (std::nothrow) unsigned char[size]);
        if (out)
        {
            n = cryptAES256(isDecrypt, reinterpret_cast<const unsigned char*>(input), inputLength, out.get(), size,
                            reinterpret_cast<const unsigned char*>(key), keyLength);
        }
    }
    return LuaResultState::pushBytes(L, out.get(), n > 0 ? static_cast<size_t>(n) : 0);
}

int CCCrypto::encryptAES256Lua(const char* plaintext, int plaintextLength, const char* key, int keyLength,
                               lua_State* L)
{
    return cryptAES256Lua(false, plaintext, plaintextLength, key, keyLength, L);
}

int CCCrypto::decryptAES256Lua(const char* ciphertext, int ciphertextLength, const char* key, int keyLength,
                               lua_State* L)
{
    return cryptAES256Lua(true, ciphertext, ciphertextLength, key, keyLength, L);
}

unsigned char* CCCrypto::encryptXXTEA(const unsigned char* plaintext, int plaintextLength, const unsigned char* key,
                                      int keyLength, int* resultLength)
{
    xxtea_long len = 0;
    unsigned char* out = nullptr;
    // Negative lengths are turned away before the casts to xxtea_long. The caller owns the
    // returned buffer, and resultLength must not be null, since it is written on failure too.
    if ((plaintext || plaintextLength == 0) && plaintextLength >= 0 && keyLength >= 0)
    {
        out = xxtea_encrypt(plaintext, static_cast<xxtea_long>(plaintextLength), key ? key : kNoKey,
                            static_cast<xxtea_long>(key ? keyLength : 0), &len);
    }
    *resultLength = out ? static_cast<int>(len) : 0;
    return out;
}

unsigned char* CCCrypto::decryptXXTEA(const unsigned char* ciphertext, int ciphertextLength,
                                      const unsigned char* key, int keyLength, int* resultLength)
{
    xxtea_long len = 0;
    unsigned char* out = nullptr;
    if (ciphertextLength >= 0 && keyLength >= 0)
    {
        out = xxtea_decrypt(ciphertext, static_cast<xxtea_long>(ciphertextLength), key ? key : kNoKey,
                            static_cast<xxtea_long>(key ? keyLength : 0), &len);
    }
    *resultLength = out ? static_cast<int>(len) : 0;
    return out;
}

int CCCrypto::pushXXTEAResult(unsigned char* result, int length, lua_State* L)
{
    LuaResultState::pushBytes(L, result, length > 0 ? static_cast<size_t>(length) : 0);
    // Freed only after pushBytes has read it. A null result from a failed call is fine, as
    // std::free ignores null.
    std::free(result);
    return 1;
}

int CCCrypto::encryptXXTEALua(const char* plaintext, int plaintextLength, const char* key, int keyLength,
                              lua_State* L)
{
    L = LuaResultState::prepare(L);
    int len = 0;
    unsigned char* out = encryptXXTEA(reinterpret_cast<const unsigned char*>(plaintext), plaintextLength,
                                      reinterpret_cast<const unsigned char*>(key), keyLength, &len);
    return pushXXTEAResult(out, len, L);
}

int CCCrypto::decryptXXTEALua(const char* ciphertext, int ciphertextLength, const char* key, int keyLength,
                              lua_State* L)
{
    L = LuaResultState::prepare(L);
    int len = 0;
    unsigned char* out = decryptXXTEA(reinterpret_cast<const unsigned char*>(ciphertext), ciphertextLength,
                                      reinterpret_cast<const unsigned char*>(key), keyLength, &len);
    return pushXXTEAResult(out, len, L);
}

int CCCrypto::encodeBase64(const unsigned char* input, int inputLength, char* output, int outputBufferLength)
{
    // Base64encode_len counts the ending zero byte, and so does the returned length: 3 input bytes
    // need a buffer of 5 and return 5.
    CCAssertOrReturn(inputLength >= 0 && output && Base64encode_len(inputLength) <= outputBufferLength,
                     "CCCrypto::encodeBase64() - outputBufferLength too small", 0);
    return Base64encode(output, reinterpret_cast<const char*>(input), inputLength);
}

int CCCrypto::encodingBase64Lua(bool isDecoding, const char* input, int inputLength, lua_State* L)
{
    L = LuaResultState::prepare(L);
    // Encoding turns 3 bytes into 4, so this limit keeps the encoded size within an int:
    // 0x5ffffff0 bytes need 2147483629, just below 2147483647.
    if (!input || inputLength < 0 || (!isDecoding && inputLength > 0x5ffffff0))
    {
        lua_pushnil(L);
        return 1;
    }
    // Decoding goes by the text itself and does not use inputLength, so the input must end in a
    // zero byte.
    const int size = isDecoding ? Base64decode_len(input) : Base64encode_len(inputLength);
    std::unique_ptr<char[]> buffer(size > 0 ? new (std::nothrow) char[size] : nullptr);
    int length = 0;
    if (buffer)
    {
        // The encoder's count includes the ending zero byte, which Lua must not get: 3 bytes
        // return 5 and push 4.
        length = isDecoding ? Base64decode(buffer.get(), input) : Base64encode(buffer.get(), input, inputLength) - 1;
    }
    return LuaResultState::pushBytes(L, buffer.get(), length > 0 ? static_cast<size_t>(length) : 0);
}

int CCCrypto::encodeBase64Lua(const char* input, int inputLength, lua_State* L)
{
    return encodingBase64Lua(false, input, inputLength, L);
}

int CCCrypto::decodeBase64Lua(const char* input, lua_State* L)
{
    // A null input passes length 0 here and becomes nil in encodingBase64Lua.
    return encodingBase64Lua(true, input, input ? static_cast<int>(std::strlen(input)) : 0, L);
}

void CCCrypto::MD5(const void* input, int inputLength, unsigned char* output)
{
    unsigned int n = 0;
    // A length of zero or less digests no bytes, so input may be null then. output needs room for
    // 16 bytes.
    EVP_Digest(inputLength > 0 ? input : "", inputLength > 0 ? static_cast<size_t>(inputLength) : 0, output, &n,
               EVP_md5(), nullptr);
}

bool CCCrypto::MD5File(const char* path, unsigned char* output)
{
    if (!path)
    {
        return false;
    }
    // Regular files only, opened without waiting on a pipe; read up to the size they had when
    // opened, so that one still being written ends.
    uint64_t size = 0;
    const int fd = host::HostFiles::openRegularFile(path, &size);
    // Saved at once, before later calls can change errno. A failed open also leaves ctx null,
    // which makes ok false and skips the loop.
    int readError = fd < 0 ? errno : 0;
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> ctx(fd >= 0 ? EVP_MD_CTX_new() : nullptr);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
    unsigned char chunk[65536];
    uint64_t left = size;
    while (ok && left > 0)
    {
        // A file of 150000 bytes is read as 65536, 65536 and 18928.
        const size_t want = left < sizeof chunk ? static_cast<size_t>(left) : sizeof chunk;
        // Cleared so that, when nothing is read, errno tells the end of the file (still 0) from a
        // read error.
        errno = 0;
        const size_t n = host::HostFiles::readFully(fd, chunk, want);
        if (n == 0)
        {
            readError = errno;
            ok = readError == 0;  // the file got shorter: what is there is digested
            break;
        }
        ok = EVP_DigestUpdate(ctx.get(), chunk, n) == 1;
        left -= n;
    }
    if (fd >= 0)
    {
        ::close(fd);
    }
    unsigned char digest[16];
    unsigned int len = 0;
    ok = ok && EVP_DigestFinal_ex(ctx.get(), digest, &len) == 1;
    if (!ok)
    {
        CCLog("[CCCrypto] MD5File(%s) failed! (%s)", path, host::HostFiles::readFailureCause(path, readError).c_str());
        return false;
    }
    // output is written only on success; a caller must not read it after false.
    std::memcpy(output, digest, sizeof digest);
    return true;
}

char* CCCrypto::bin2hex(const unsigned char* input, int length)
{
    static const char kDigits[] = "0123456789abcdef";
    const int n = length > 0 ? length : 0;
    // The parentheses zero the array, which supplies the ending zero byte. The caller releases it
    // with delete[].
    char* hex = new char[n * 2 + 1]();
    for (int i = 0; i < n; ++i)
    {
        // High half first: the byte 0xa7 becomes "a7".
        hex[i * 2] = kDigits[input[i] >> 4];
        hex[i * 2 + 1] = kDigits[input[i] & 0x0f];
    }
    return hex;
}

int CCCrypto::MD5Lua(const char* input, bool isRawOutput, lua_State* L)
{
    unsigned char digest[16];
    // The text is measured with strlen, so it ends at its first zero byte.
    MD5(input, input ? static_cast<int>(std::strlen(input)) : 0, digest);
    L = LuaResultState::prepare(L);
    if (isRawOutput)
    {
        // Raw digest bytes may include zeros, so the length is given explicitly; the hex form is
        // 32 characters of plain text.
        lua_pushlstring(L, reinterpret_cast<const char*>(digest), sizeof digest);
    }
    else
    {
        std::unique_ptr<char[]> hex(bin2hex(digest, sizeof digest));
        lua_pushstring(L, hex.get());
    }
    return 1;
}

int CCCrypto::MD5FileLua(const char* path, lua_State* L)
{
    unsigned char digest[16];
    const bool ok = MD5File(path, digest);
    L = LuaResultState::prepare(L);
    // The digest is unset after a failure, so nil is pushed before it could be read.
    if (!ok)
    {
        lua_pushnil(L);
        return 1;
    }
    std::unique_ptr<char[]> hex(bin2hex(digest, sizeof digest));
    lua_pushstring(L, hex.get());
    return 1;
}

}  // namespace extra
}  // namespace lantern
