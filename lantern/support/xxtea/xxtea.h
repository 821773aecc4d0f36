#ifndef LANTERN_SUPPORT_XXTEA_XXTEA_H
#define LANTERN_SUPPORT_XXTEA_XXTEA_H

#include <cstdint>

typedef uint32_t xxtea_long;

/** Enciphers data with a 16-byte key (a shorter key is zero-padded, a longer one cut).
 *  Returns a malloc'ed buffer of 4 * (ceil(len / 4) + 1) bytes plus one uncounted zero byte;
 *  the caller frees it. *ret_length is set to 0 first, then to the enciphered length. */
unsigned char* xxtea_encrypt(const unsigned char* data, xxtea_long data_len, const unsigned char* key,
                             xxtea_long key_len, xxtea_long* ret_length);

/** Deciphers what xxtea_encrypt produced. Returns a malloc'ed buffer of the plain bytes plus one
 *  uncounted zero byte, or null with *ret_length 0 when the data does not decipher to a valid
 *  layout (wrong key, damaged or short data). */
unsigned char* xxtea_decrypt(const unsigned char* data, xxtea_long data_len, const unsigned char* key,
                             xxtea_long key_len, xxtea_long* ret_length);

#endif
