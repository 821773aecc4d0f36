/*
 * Checks UTF-8 and decodes it to UTF-16 or UTF-32. The two converters size a sequence from its
 * lead byte, make sure it fits in the input, check it, and then decode and store it. They move the
 * caller's pointers past what was converted and report why they stopped. decodeUTF8Lenient instead
 * reads one character per call and turns malformed input into the replacement character. Both ways
 * rest on wellFormedStart, so they agree on which sequences are well formed.
 */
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
            // This is a length by lead byte and no check: 0xE2 gives 2, while a stray 0x80 gives 0
            // and is refused later by isLegalUTF8.
            count[i] = i < 0xC0 ? 0 : i < 0xE0 ? 1 : i < 0xF0 ? 2 : i < 0xF8 ? 3 : i < 0xFC ? 4 : 5;
        }
    }
};
const TrailingTable kTrailing;

// The Unicode Standard's table of well-formed byte sequences: the length of the sequence a lead
// byte starts (0 when none does) and the range of its second byte; later bytes are 0x80-0xBF.
int sequenceShape(UTF8 lead, UTF8* low, UTF8* high)
{
    *low = 0x80;
    *high = 0xBF;
    if (lead < 0x80)
    {
        return 1;
    }
    // 0xC0 and 0xC1 could start only overlong forms of values below 0x80, and leads above 0xF4
    // would go past 0x10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
    {
        return 0;
    }
    if (lead < 0xE0)
    {
        return 2;
    }
    // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
    // encode a surrogate. The limits for 0xF0 and 0xF4 below likewise keep out overlong forms and
    // values past 0x10FFFF.
    if (lead < 0xF0)
    {
        *low = lead == 0xE0 ? 0xA0 : 0x80;
        *high = lead == 0xED ? 0x9F : 0xBF;
        return 3;
    }
    *low = lead == 0xF0 ? 0x90 : 0x80;
    *high = lead == 0xF4 ? 0x8F : 0xBF;
    return 4;
}

// Bytes of the well-formed start of the sequence at source (at least the lead byte, at most
// the sequence's length, never past end), and that length (0 for a byte no sequence starts with).
int wellFormedStart(const UTF8* source, const UTF8* end, int* length)
{
    UTF8 low, high;
    *length = sequenceShape(*source, &low, &high);
    // Starts at 1 even when no sequence begins with this byte, so decodeUTF8Lenient moves forward
    // on any input.
    int matched = 1;
    while (matched < *length && source + matched < end)
    {
        const UTF8 b = source[matched];
        // The lead byte narrows the range of the second byte alone.
        if (matched == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
        {
            break;
        }
        matched++;
    }
    return matched;
}

// Both comparisons are needed: a lone 0x80 matches 1 byte of length 1, and is refused because its
// expected length is 0.
bool isLegalUTF8(const UTF8* source, int length)
{
    int expected = 0;
    return length >= 1 && length <= 4 && wellFormedStart(source, source + length, &expected) == length
           && expected == length;
}

// Expects a checked sequence. The lead byte's mask drops its length bits, then each trailing byte
// adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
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
        // The sequence needs trailing + 1 bytes: with 2 left, a lead that wants 2 more stops here.
        // This runs before the legality check, which would otherwise read past the end.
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
        // Leaving the loop here keeps source at the character that was not stored, so the caller
        // can go on from it with a new buffer.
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
            // A surrogate pair needs two free units; with one left nothing is written, so the
            // output never ends in half a pair.
            if (target + 1 >= targetEnd)
            {
                result = targetExhausted;
                break;
            }
            // U+1F600 becomes 0xF600 here; its upper ten bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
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
        // Tested before source advances, so a full buffer leaves source at the character still to
        // be stored.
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

// Advances the caller's pointer as it checks: on false it rests at the start of the first bad or
// cut-off sequence, on true at sourceEnd. Empty input is legal.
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

// Needs at least one byte before sourceEnd, because the lead byte is read without a test. A
// malformed sequence yields one replacement character for its well-formed start: E2 82 41 consumes
// two bytes, and the next call reads 41. ED A0 80 gives three replacements, as A0 cannot follow ED
// and neither A0 nor 80 can start a sequence.
UTF32 decodeUTF8Lenient(const UTF8** source, const UTF8* sourceEnd)
{
    int length = 0;
    const int matched = wellFormedStart(*source, sourceEnd, &length);
    if (matched < length || length == 0)
    {
        *source += matched;
        return kReplacementChar;
    }
    const UTF32 ch = decode(*source, length - 1);
    *source += length;
    return ch;
}
