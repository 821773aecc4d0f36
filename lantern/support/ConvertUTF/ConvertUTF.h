#ifndef LANTERN_SUPPORT_CONVERTUTF_CONVERTUTF_H
#define LANTERN_SUPPORT_CONVERTUTF_CONVERTUTF_H

#include <cstdint>
#include <string>

// Strict UTF-8 validation and conversion to UTF-16 and UTF-32 after the Unicode Standard's
// table of well-formed byte sequences: no overlong forms, surrogates or values over U+10FFFF.

typedef uint32_t UTF32;
typedef uint16_t UTF16;
typedef uint8_t UTF8;

enum ConversionResult
{
    conversionOK = 0,
    sourceExhausted = 1,
    targetExhausted = 2,
    sourceIllegal = 3
};

enum ConversionFlags
{
    strictConversion = 0,
    lenientConversion = 1
};

/** Both cursors are left after the last complete conversion. */
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags);

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags);

/** True when all of it is well-formed; otherwise false with *source at the first bad sequence. */
bool isLegalUTF8String(const UTF8** source, const UTF8* sourceEnd);

/** The code point of the sequence at *source (before sourceEnd), with *source moved past it. An
 *  ill-formed sequence (overlong, a surrogate, past U+10FFFF, cut short, a stray byte) is
 *  U+FFFD in place of its longest well-formed start, or of its first byte. */
UTF32 decodeUTF8Lenient(const UTF8** source, const UTF8* sourceEnd);

namespace llvm {

/** Converts to wide characters of 1, 2 or 4 bytes at ResultPtr, advancing it; on failure
 *  ErrorPtr points at the offending sequence. */
bool ConvertUTF8toWide(unsigned WideCharWidth, const std::string& Source, char*& ResultPtr,
                       const UTF8*& ErrorPtr);

}  // namespace llvm

#endif
