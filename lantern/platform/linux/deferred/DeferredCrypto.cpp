// The cipher and digest library, opened on the first cipher, digest or random bytes.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Defines OpenSSL functions under their own C names and passes the calls on to the library named
// by cryptoLibrary, so callers keep using the ordinary OpenSSL headers. The library name has
// internal linkage and stays private to this file, while the functions have C linkage and serve
// the whole program. A further OpenSSL function needs its own entry below to be deferred in the
// same way.
LANTERN_DEFERRED_LIBRARY(cryptoLibrary, LANTERN_SONAME_CRYPTO)

}  // namespace

extern "C" {

// The last list repeats the parameter names in call order. In EVP_CipherInit_ex key and iv have
// the same type, so swapping them there would still compile and encrypt wrongly. With padding off,
// EVP_CipherFinal_ex fails unless the total input is a multiple of the 16-byte AES block: 32 bytes
// pass, 20 do not.
LANTERN_DEFERRED(cryptoLibrary, void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * ctx), (ctx))
LANTERN_DEFERRED(cryptoLibrary, EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (void), ())
LANTERN_DEFERRED(cryptoLibrary, int, EVP_CIPHER_CTX_set_padding, (EVP_CIPHER_CTX * ctx, int pad), (ctx, pad))
LANTERN_DEFERRED(cryptoLibrary, int, EVP_CipherFinal_ex, (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outLength),
                 (ctx, out, outLength))
LANTERN_DEFERRED(cryptoLibrary, int, EVP_CipherInit_ex,
                 (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
                  const unsigned char* iv, int enc),
                 (ctx, cipher, impl, key, iv, enc))
LANTERN_DEFERRED(cryptoLibrary, int, EVP_CipherUpdate,
                 (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outLength, const unsigned char* in, int inLength),
                 (ctx, out, outLength, in, inLength))
LANTERN_DEFERRED(cryptoLibrary, int, EVP_Digest,
                 (const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
                  ENGINE* impl),
                 (data, count, md, size, type, impl))
LANTERN_DEFERRED(cryptoLibrary, int, EVP_DigestFinal_ex, (EVP_MD_CTX * ctx, unsigned char* md, unsigned int* size),
                 (ctx, md, size))
LANTERN_DEFERRED(cryptoLibrary, int, EVP_DigestInit_ex, (EVP_MD_CTX * ctx, const EVP_MD* type, ENGINE* impl),
                 (ctx, type, impl))
LANTERN_DEFERRED(cryptoLibrary, int, EVP_DigestUpdate, (EVP_MD_CTX * ctx, const void* data, size_t count),
                 (ctx, data, count))
LANTERN_DEFERRED(cryptoLibrary, void, EVP_MD_CTX_free, (EVP_MD_CTX * ctx), (ctx))
LANTERN_DEFERRED(cryptoLibrary, EVP_MD_CTX*, EVP_MD_CTX_new, (void), ())
LANTERN_DEFERRED(cryptoLibrary, const EVP_CIPHER*, EVP_aes_256_ecb, (void), ())
LANTERN_DEFERRED(cryptoLibrary, const EVP_MD*, EVP_md5, (void), ())
LANTERN_DEFERRED(cryptoLibrary, int, RAND_bytes, (unsigned char* buf, int num), (buf, num))

}  // extern "C"
