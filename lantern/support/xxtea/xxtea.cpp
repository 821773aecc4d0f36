/*
 * Enciphers and deciphers byte buffers with the XXTEA block cipher, which works on 32-bit words.
 * Bytes are packed into words, mixed in place over several rounds and unpacked again. Enciphering
 * appends the byte length as a last word; deciphering uses that word to cut off the padding and to
 * reject a result that does not fit. The working arrays are freed before returning, and only the
 * malloc'ed result passes to the caller.
 */
#include "support/xxtea/xxtea.h"

#include <cstdlib>
#include <cstring>

namespace {

// Added to the running sum once per round. Deciphering starts from rounds times this value and
// subtracts it again, so both directions depend on the same constant.
const xxtea_long kDelta = 0x9E3779B9u;

// Mixes a word's two neighbours, y after it and z before it, with the sum and one key word. Both p
// & 3 and e lie in 0 to 3, so their XOR stays inside the four key words. Overflow wraps, as
// unsigned arithmetic defines.
inline xxtea_long mx(xxtea_long sum, xxtea_long y, xxtea_long z, xxtea_long p, xxtea_long e,
                     const xxtea_long* k)
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void xxtea_long_encrypt(xxtea_long* v, xxtea_long n, const xxtea_long* k)
{
    if (n < 2)
    {
        return;
    }
    xxtea_long z = v[n - 1], y, sum = 0;
    // Short blocks get more rounds: 2 words give 32, 52 words give 7, and from 53 words on it is
    // 6.
    xxtea_long rounds = 6 + 52 / n;
    while (rounds-- > 0)
    {
        sum += kDelta;
        xxtea_long e = (sum >> 2) & 3;
        xxtea_long p;
        for (p = 0; p < n - 1; p++)
        {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // The words form a ring, so the last one takes v[0] as its following neighbour. p has left
        // the loop as n - 1, which mx needs for the key index.
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void xxtea_long_decrypt(xxtea_long* v, xxtea_long n, const xxtea_long* k)
{
    if (n < 2)
    {
        return;
    }
    xxtea_long rounds = 6 + 52 / n;
    // The sum enciphering ended with, modulo 2^32. Rounds and words are then undone in reverse
    // order, so each word sees the same neighbours as when it was enciphered.
    xxtea_long sum = rounds * kDelta;
    xxtea_long y = v[0], z;
    while (rounds-- > 0)
    {
        xxtea_long e = (sum >> 2) & 3;
        xxtea_long p;
        for (p = n - 1; p > 0; p--)
        {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

// Little-endian words; a trailing partial word is zero-filled. With include_length, one more
// word holding the byte length is appended. Returns a malloc'ed array of *ret_len words.
xxtea_long* xxtea_to_long_array(const unsigned char* data, xxtea_long len, bool include_length,
                                xxtea_long* ret_len)
{
    xxtea_long n = (len >> 2) + ((len & 3) ? 1 : 0);
    xxtea_long total = include_length ? n + 1 : n;
    // The zero fill matters twice: bytes are ORed in below, and a partial last word needs zero
    // padding. Five bytes give n = 2, or 3 words with the length. At least one word is requested,
    // so null means a failed allocation.
    xxtea_long* result = static_cast<xxtea_long*>(std::calloc(total ? total : 1, sizeof(xxtea_long)));
    if (!result)
    {
        return nullptr;
    }
    for (xxtea_long i = 0; i < len; i++)
    {
        // Shifting places the bytes the same way on any host byte order; byte 5 goes to word 1,
        // shifted by 8.
        result[i >> 2] |= static_cast<xxtea_long>(data[i]) << ((i & 3) << 3);
    }
    if (include_length)
    {
        result[n] = len;
    }
    *ret_len = total;
    return result;
}

// Writes the first len bytes of the words, followed by one uncounted zero byte.
unsigned char* xxtea_to_byte_array(const xxtea_long* data, xxtea_long len)
{
    // Widened before adding 1, so the largest 32-bit length cannot wrap to 0 where size_t is
    // wider.
    unsigned char* result = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(len) + 1));
    if (!result)
    {
        return nullptr;
    }
    for (xxtea_long i = 0; i < len; i++)
    {
        result[i] = static_cast<unsigned char>((data[i >> 2] >> ((i & 3) << 3)) & 0xFF);
    }
    result[len] = '\0';
    return result;
}

// Always fills all 16 bytes, because the callers read four whole key words from out. A null key is
// treated like one of length 0.
void fix_key_length(const unsigned char* key, xxtea_long key_len, unsigned char out[16])
{
    std::memset(out, 0, 16);
    if (key)
    {
        std::memcpy(out, key, key_len < 16 ? key_len : 16);
    }
}

unsigned char* do_xxtea_encrypt(const unsigned char* data, xxtea_long len, const unsigned char* key,
                                xxtea_long* ret_len)
{
    xxtea_long v_len = 0, k_len = 0;
    xxtea_long* v = xxtea_to_long_array(data, len, true, &v_len);
    xxtea_long* k = xxtea_to_long_array(key, 16, false, &k_len);
    unsigned char* result = nullptr;
    // The result length, v_len * 4, must fit 32 bits; the added length word can push data near 4
    // GiB beyond that.
    if (v && k && static_cast<uint64_t>(v_len) * 4 <= 0xFFFFFFFFu)
    {
        xxtea_long_encrypt(v, v_len, k);
        result = xxtea_to_byte_array(v, v_len << 2);
        if (result)
        {
            *ret_len = v_len << 2;
        }
    }
    std::free(v);
    std::free(k);
    return result;
}

unsigned char* do_xxtea_decrypt(const unsigned char* data, xxtea_long len, const unsigned char* key,
                                xxtea_long* ret_len)
{
    xxtea_long v_len = 0, k_len = 0;
    xxtea_long* v = xxtea_to_long_array(data, len, false, &v_len);
    xxtea_long* k = xxtea_to_long_array(key, 16, false, &k_len);
    unsigned char* result = nullptr;
    if (v && k && v_len >= 2)
    {
        xxtea_long_decrypt(v, v_len, k);
        xxtea_long m = v[v_len - 1];
        uint64_t n4 = static_cast<uint64_t>(v_len) << 2;
        // The recovered length must fall within the last data word. With 3 words n4 is 12, so m
        // may be 5 to 8. The 64-bit constants keep a huge m from wrapping past the test.
        if (m + 7ull >= n4 && m + 4ull <= n4)
        {
            result = xxtea_to_byte_array(v, m);
            if (result)
            {
                *ret_len = m;
            }
        }
    }
    std::free(v);
    std::free(k);
    return result;
}

}  // namespace

unsigned char* xxtea_encrypt(const unsigned char* data, xxtea_long data_len, const unsigned char* key,
                             xxtea_long key_len, xxtea_long* ret_length)
{
    *ret_length = 0;
    // Null data is accepted with length 0; the packing loop then never reads it.
    if (!data && data_len > 0)
    {
        return nullptr;
    }
    unsigned char fixed_key[16];
    fix_key_length(key, key_len, fixed_key);
    return do_xxtea_encrypt(data, data_len, fixed_key, ret_length);
}

unsigned char* xxtea_decrypt(const unsigned char* data, xxtea_long data_len, const unsigned char* key,
                             xxtea_long key_len, xxtea_long* ret_length)
{
    *ret_length = 0;
    // Enciphered data is always whole words; anything else is damaged.
    if (!data || data_len == 0 || (data_len & 3) != 0)
    {
        return nullptr;
    }
    unsigned char fixed_key[16];
    fix_key_length(key, key_len, fixed_key);
    return do_xxtea_decrypt(data, data_len, fixed_key, ret_length);
}
