#include "support/ConvertUTF/ConvertUTF.h"

namespace {

const UTF32 kReplacementChar = 0xFFFD;
const UTF32 kMaxLegal = 0x10FFFF;
const UTF32 kSurrogateHighStart = 0xD800;
const UTF32 kSurrogateLowEnd = 0xDFFF;

// Trailing bytes after a lead byte.
struct TrailingTable
{
    unsigned char count[256];
    TrailingTable()
    {
        for (int i = 0; i < 256; i++)
        {
            count[i] = i < 0xC0 ? 0 : i < 0xE0 ? 1 : i < 0xF0 ? 2 : i < 0xF8 ? 3 : i < 0xFC ? 4 : 5;
        }
    }
};
const TrailingTable kTrailing;

bool isLegalUTF8(const UTF8* source, int length)
{
    if (length < 1 || length > 4)
    {
        return false;
    }
    const UTF8* p = source + length;
    UTF8 a;
    switch (length)
    {
    case 4:
        if ((a = *--p) < 0x80 || a > 0xBF) return false;
        // fall through
    case 3:
        if ((a = *--p) < 0x80 || a > 0xBF) return false;
        // fall through
    case 2:
        if ((a = *--p) < 0x80 || a > 0xBF) return false;
        switch (*source)
        {
        case 0xE0: if (a < 0xA0) return false; break;
        case 0xED: if (a > 0x9F) return false; break;
        case 0xF0: if (a < 0x90) return false; break;
        case 0xF4: if (a > 0x8F) return false; break;
        default: break;
        }
        // fall through
    case 1:
        if (*source >= 0x80 && *source < 0xC2) return false;
        break;
    }
    return *source <= 0xF4;
}

UTF32 decode(const UTF8* source, int trailing)
{
    static const UTF8 kLeadMask[6] = {0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    UTF32 ch = *source & kLeadMask[trailing];
    for (int i = 1; i <= trailing; i++)
    {
        ch = (ch << 6) | (source[i] & 0x3F);
    }
    return ch;
}

}  // namespace

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd)
    {
        int trailing = kTrailing.count[*source];
        if (trailing >= sourceEnd - source)
        {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, trailing + 1))
        {
            result = sourceIllegal;
            break;
        }
        UTF32 ch = decode(source, trailing);
        if (target >= targetEnd)
        {
            result = targetExhausted;
            break;
        }
        if (ch <= 0xFFFF)
        {
            if (ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd)
            {
                if (flags == strictConversion)
                {
                    result = sourceIllegal;
                    break;
                }
                *target++ = static_cast<UTF16>(kReplacementChar);
            }
            else
            {
                *target++ = static_cast<UTF16>(ch);
            }
        }
        else if (ch > kMaxLegal)
        {
            if (flags == strictConversion)
            {
                result = sourceIllegal;
                break;
            }
            *target++ = static_cast<UTF16>(kReplacementChar);
        }
        else
        {
            if (target + 1 >= targetEnd)
            {
                result = targetExhausted;
                break;
            }
            ch -= 0x10000;
            *target++ = static_cast<UTF16>((ch >> 10) + 0xD800);
            *target++ = static_cast<UTF16>((ch & 0x3FF) + 0xDC00);
        }
        source += trailing + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF32* target = *targetStart;
    while (source < sourceEnd)
    {
        int trailing = kTrailing.count[*source];
        if (trailing >= sourceEnd - source)
        {
            result = sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, trailing + 1))
        {
            result = sourceIllegal;
            break;
        }
        UTF32 ch = decode(source, trailing);
        if (target >= targetEnd)
        {
            result = targetExhausted;
            break;
        }
        source += trailing + 1;
        if (ch <= kMaxLegal)
        {
            if (ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd)
            {
                if (flags == strictConversion)
                {
                    source -= trailing + 1;
                    result = sourceIllegal;
                    break;
                }
                *target++ = kReplacementChar;
            }
            else
            {
                *target++ = ch;
            }
        }
        else
        {
            result = sourceIllegal;
            *target++ = kReplacementChar;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool isLegalUTF8String(const UTF8** source, const UTF8* sourceEnd)
{
    while (*source != sourceEnd)
    {
        int length = kTrailing.count[**source] + 1;
        if (length > sourceEnd - *source || !isLegalUTF8(*source, length))
        {
            return false;
        }
        *source += length;
    }
    return true;
}
