/*
 * Decodes base64 by gathering digits, six bits each, into a 24-bit group and writing three bytes
 * per full group. The lookup table is built on first use and maps bytes outside the alphabet to
 * -1, which the loop skips. base64Decode allocates the buffer, has _base64Decode fill it and frees
 * it again if the result is refused.
 */
#include "support/base64.h"

#include <climits>
#include <cstdint>
#include <new>

NS_CC_BEGIN

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, -1 for bytes that are not members.
struct DigitTable
{
    signed char value[256];
    DigitTable()
    {
        for (int i = 0; i < 256; i++)
        {
            value[i] = -1;
        }
        for (int i = 0; i < 64; i++)
        {
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        }
    }
};

const DigitTable& digitTable()
{
    static const DigitTable s_table;
    return s_table;
}

}  // namespace

int _base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                  unsigned int* outputLength)
{
    const DigitTable& table = digitTable();
    unsigned int bits = 0;
    int digits = 0;
    unsigned int written = 0;
    int errors = 0;
    unsigned int i = 0;
    for (; i < inputLength; i++)
    {
        unsigned char c = input[i];
        if (c == '=')
        {
            break;
        }
        signed char v = table.value[c];
        if (v < 0)
        {
            continue;
        }
        // For "TWFu" the digits 19, 22, 5 and 46 build up 0x4D616E, which is written as the bytes
        // of "Man".
        bits += static_cast<unsigned int>(v);
        digits++;
        if (digits == 4)
        {
            output[written++] = static_cast<unsigned char>(bits >> 16);
            output[written++] = static_cast<unsigned char>((bits >> 8) & 0xFF);
            output[written++] = static_cast<unsigned char>(bits & 0xFF);
            bits = 0;
            digits = 0;
        }
        else
        {
            bits <<= 6;
        }
    }
    if (i < inputLength)
    {
        // Ended at "=": flush what the pending digits hold.
        switch (digits)
        {
            case 1:
                errors++;
                break;
            case 2:
                // The last digit was followed by a shift of 6, so two digits fill 18 bits and the
                // byte is the top 8. "TQ==" gives 78848, and 78848 >> 10 is 77, "M".
                output[written++] = static_cast<unsigned char>(bits >> 10);
                break;
            case 3:
                // Three digits after that shift fill 24 bits, with two whole bytes on top: "TWE="
                // gives "Ma".
                output[written++] = static_cast<unsigned char>(bits >> 16);
                output[written++] = static_cast<unsigned char>((bits >> 8) & 0xFF);
                break;
            default:
                break;
        }
    }
    *outputLength = written;
    return errors;
}

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    *out = nullptr;
    // Computed in 64 bits because inLength * 3 can exceed 32. The added byte keeps the size above
    // zero, so empty text returns 0 with a buffer the caller still has to delete[].
    uint64_t size = static_cast<uint64_t>(inLength) * 3 / 4 + 1;
    if (!in && inLength > 0)
    {
        return 0;
    }
    unsigned char* buffer = new (std::nothrow) unsigned char[size];
    if (!buffer)
    {
        return 0;
    }
    unsigned int outLength = 0;
    int errors = _base64Decode(in, inLength, buffer, &outLength);
    // The count is returned as an int, so a longer result is refused as well.
    if (errors > 0 || outLength > static_cast<unsigned int>(INT_MAX))
    {
        delete[] buffer;
        return 0;
    }
    *out = buffer;
    return static_cast<int>(outLength);
}

NS_CC_END
