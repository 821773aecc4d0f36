/*
 * Converts between bytes and Base64 text through one alphabet string and a 256-entry reverse table
 * built from it. The caller sizes its buffer with the matching length function and then encodes or
 * decodes into it; no buffer is checked here. Decoding has no error result: both decode functions
 * count the same leading run of alphabet characters, so padding, a line break or the terminating
 * zero simply ends the input.
 */
#include "external/extra/crypto/base64/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 6-bit value of each byte; 64 marks a byte outside the alphabet.
struct DecodeTable
{
    unsigned char value[256];
    DecodeTable()
    {
        for (int i = 0; i < 256; ++i)
        {
            value[i] = 64;
        }
        for (int i = 0; i < 64; ++i)
        {
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
        }
    }
};

const DecodeTable& decodeTable()
{
    // Built on the first call; C++ makes that initialization run once even when threads meet here.
    static const DecodeTable table;
    return table;
}

int leadingBase64Chars(const unsigned char* text)
{
    const DecodeTable& t = decodeTable();
    int n = 0;
    // The terminating zero is outside the alphabet and maps to 64, which keeps the scan inside the
    // string.
    while (t.value[text[n]] != 64)
    {
        ++n;
    }
    return n;
}

}  // namespace

int Base64encode_len(int len)
{
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 + 1 = 9.
    return (len + 2) / 3 * 4 + 1;
}

int Base64encode(char* encoded, const char* string, int len)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(string);
    char* p = encoded;
    int i = 0;
    for (; i + 2 < len; i += 3)
    {
        *p++ = kAlphabet[in[i] >> 2];
        *p++ = kAlphabet[((in[i] & 0x03) << 4) | (in[i + 1] >> 4)];
        *p++ = kAlphabet[((in[i + 1] & 0x0f) << 2) | (in[i + 2] >> 6)];
        *p++ = kAlphabet[in[i + 2] & 0x3f];
    }
    // One or two bytes are left. The single byte 0x41 becomes "QQ==", and the function returns 5.
    if (i < len)
    {
        *p++ = kAlphabet[in[i] >> 2];
        if (i + 1 == len)
        {
            *p++ = kAlphabet[(in[i] & 0x03) << 4];
            *p++ = '=';
        }
        else
        {
            *p++ = kAlphabet[((in[i] & 0x03) << 4) | (in[i + 1] >> 4)];
            *p++ = kAlphabet[(in[i + 1] & 0x0f) << 2];
        }
        *p++ = '=';
    }
    *p++ = '\0';
    return static_cast<int>(p - encoded);
}

int Base64decode_len(const char* bufcoded)
{
    int n = leadingBase64Chars(reinterpret_cast<const unsigned char*>(bufcoded));
    // An upper bound: 6 characters decode to 4 bytes but reserve 7.
    return (n + 3) / 4 * 3 + 1;
}

int Base64decode(char* bufplain, const char* bufcoded)
{
    const DecodeTable& t = decodeTable();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bufcoded);
    int remaining = leadingBase64Chars(in);
    unsigned char* out = reinterpret_cast<unsigned char*>(bufplain);
    // Strictly more than 4, so that a full last group is left to the code below: 8 characters take
    // one turn here.
    while (remaining > 4)
    {
        *out++ = static_cast<unsigned char>(t.value[in[0]] << 2 | t.value[in[1]] >> 4);
        *out++ = static_cast<unsigned char>(t.value[in[1]] << 4 | t.value[in[2]] >> 2);
        *out++ = static_cast<unsigned char>(t.value[in[2]] << 6 | t.value[in[3]]);
        in += 4;
        remaining -= 4;
    }
    // The last group: 4 characters give three bytes, 3 give two, 2 give one, 1 gives none.
    if (remaining > 1)
    {
        *out++ = static_cast<unsigned char>(t.value[in[0]] << 2 | t.value[in[1]] >> 4);
    }
    if (remaining > 2)
    {
        *out++ = static_cast<unsigned char>(t.value[in[1]] << 4 | t.value[in[2]] >> 2);
    }
    if (remaining > 3)
    {
        *out++ = static_cast<unsigned char>(t.value[in[2]] << 6 | t.value[in[3]]);
    }
    *out = '\0';
    return static_cast<int>(out - reinterpret_cast<unsigned char*>(bufplain));
}
