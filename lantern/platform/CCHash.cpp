/*
 * Hashes text so that names differing only in ASCII letter case agree, such as "ab" and "AB"; null
 * hashes to 0, like empty text.
 */
#include "platform/CCHash.h"

NS_CC_BEGIN

uint32_t _Hash(const char* text)
{
    uint32_t h = 0;
    if (!text)
    {
        return h;
    }
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    {
        unsigned char c = *p;
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        }
        h *= 16777619u;
        h ^= c;
    }
    return h;
}

NS_CC_END
