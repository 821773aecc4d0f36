/*
 * Helpers for UTF-16 text held as unsigned short units, with conversion from UTF-8 and repair of
 * it. Ill-formed UTF-8 is handled in two ways: cc_utf8_to_utf16 refuses the whole string, while
 * cc_utf8_sanitized replaces just the bad sequences.
 */
#include "support/ccUTF8.h"

#include <cstring>
#include <string>

#include "support/ConvertUTF/ConvertUTF.h"

NS_CC_BEGIN

int cc_wcslen(const unsigned short* str)
{
    int i = 0;
    while (*str++)
    {
        i++;
    }
    return i;
}

bool isspace_unicode(unsigned short ch)
{
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
           ch == 0x3000;
}

static void cc_utf8_trim_from(std::vector<unsigned short>* str, int index)
{
    int size = static_cast<int>(str->size());
    if (index >= size || index < 0)
    {
        return;
    }
    str->erase(str->begin() + index, str->end());
}

void cc_utf8_trim_ws(std::vector<unsigned short>* str)
{
    int len = static_cast<int>(str->size());
    if (len <= 0 || !isspace_unicode((*str)[len - 1]))
    {
        return;
    }
    // Ends as the index of the first trailing blank: for "ab" and two spaces it goes from 3 to 2,
    // and two units remain. Text of blanks alone reaches 0 and is emptied.
    int last = len - 1;
    while (last > 0 && isspace_unicode((*str)[last - 1]))
    {
        last--;
    }
    cc_utf8_trim_from(str, last);
}

unsigned int cc_utf8_find_last_not_char(std::vector<unsigned short> str, unsigned short c)
{
    for (int i = static_cast<int>(str.size()) - 1; i >= 0; --i)
    {
        if (str[i] != c)
        {
            return static_cast<unsigned int>(i);
        }
    }
    // Reached when the text is empty or holds nothing but c.
    return 0xFFFFFFFFu;
}

std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str)
{
    int len = cc_wcslen(str);
    return std::vector<unsigned short>(str, str + len);
}

unsigned short* cc_utf8_to_utf16(const char* str_old, int* rUtf16Size)
{
    if (!str_old)
    {
        return nullptr;
    }
    std::string text(str_old);
    // The converter writes no terminator, so the zero-filled extra unit provides it. The caller
    // owns the array and frees it with delete[].
    unsigned short* result = new unsigned short[text.size() + 1]();
    if (!text.empty())
    {
        char* cursor = reinterpret_cast<char*>(result);
        const UTF8* error = nullptr;
        if (!llvm::ConvertUTF8toWide(2, text, cursor, error))
        {
            delete[] result;
            return nullptr;
        }
    }
    if (rUtf16Size)
    {
        *rUtf16Size = cc_wcslen(result);
    }
    return result;
}

std::string cc_utf8_sanitized(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const UTF8* p = reinterpret_cast<const UTF8*>(text.data());
    const UTF8* end = p + text.size();
    while (p < end)
    {
        const UTF8* start = p;
        // A well-formed U+FFFD in the text also lands here, but its replacement is the same three
        // bytes, so nothing changes.
        if (decodeUTF8Lenient(&p, end) == 0xFFFD)
        {
            out += "\xEF\xBF\xBD";
        }
        else
        {
            // Copies the source bytes of the sequence just passed instead of encoding the code
            // point again.
            out.append(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
        }
    }
    return out;
}

NS_CC_END
