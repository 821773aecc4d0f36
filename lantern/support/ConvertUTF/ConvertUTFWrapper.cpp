/*
 * Turns a UTF-8 string into units of 1, 2 or 4 bytes in a buffer the caller supplies, refusing
 * ill-formed text. One-byte output is a validity check followed by a plain copy, while the wider
 * forms go through the strict converters. ResultPtr moves past the output only when the conversion
 * succeeds; when a sequence is refused it stays put and ErrorPtr is set instead.
 */
#include <cstring>

#include "platform/CCCommon.h"
#include "support/ConvertUTF/ConvertUTF.h"

// No UTF-8 byte yields more than one output unit, so Source.size() units always suffice.
namespace llvm {

bool ConvertUTF8toWide(unsigned WideCharWidth, const std::string& Source, char*& ResultPtr,
                       const UTF8*& ErrorPtr)
{
    CCAssertOrReturn(WideCharWidth == 1 || WideCharWidth == 2 || WideCharWidth == 4,
                     "WideCharWidth == 1 || WideCharWidth == 2 || WideCharWidth == 4", false);
    ConversionResult result = conversionOK;
    if (WideCharWidth == 1)
    {
        const UTF8* pos = reinterpret_cast<const UTF8*>(Source.data());
        if (!isLegalUTF8String(&pos, reinterpret_cast<const UTF8*>(Source.data() + Source.size())))
        {
            result = sourceIllegal;
            ErrorPtr = pos;
        }
        else
        {
            memcpy(ResultPtr, Source.data(), Source.size());
            ResultPtr += Source.size();
        }
    }
    else if (WideCharWidth == 2)
    {
        const UTF8* sourceStart = reinterpret_cast<const UTF8*>(Source.data());
        UTF16* targetStart = reinterpret_cast<UTF16*>(ResultPtr);
        // The limit counts units, not bytes, so the buffer needs Source.size() * 2 bytes here.
        // U+20AC takes three source bytes and one unit, U+1F600 four bytes and two units.
        result = ConvertUTF8toUTF16(&sourceStart, sourceStart + Source.size(), &targetStart,
                                    targetStart + Source.size(), strictConversion);
        if (result == conversionOK)
        {
            ResultPtr = reinterpret_cast<char*>(targetStart);
        }
        else
        {
            ErrorPtr = sourceStart;
        }
    }
    else
    {
        const UTF8* sourceStart = reinterpret_cast<const UTF8*>(Source.data());
        UTF32* targetStart = reinterpret_cast<UTF32*>(ResultPtr);
        result = ConvertUTF8toUTF32(&sourceStart, sourceStart + Source.size(), &targetStart,
                                    targetStart + Source.size(), strictConversion);
        if (result == conversionOK)
        {
            ResultPtr = reinterpret_cast<char*>(targetStart);
        }
        else
        {
            ErrorPtr = sourceStart;
        }
    }
    CCAssert(result != targetExhausted,
             "result != targetExhausted && \"ConvertUTF8toUTFXX exhausted target buffer\"");
    // Both sourceIllegal and sourceExhausted end up as false, and no terminator is written in
    // either case or on success.
    return result == conversionOK;
}

}  // namespace llvm
