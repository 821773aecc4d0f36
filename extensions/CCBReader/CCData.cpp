/*
 * Allocates a private buffer, copies the caller's bytes into it and frees it on destruction.
 */
#include "extensions/CCBReader/CCData.h"

#include <cstring>

NS_CC_BEGIN

CCData::CCData(const unsigned char* pBytes, uint64_t size) : m_pBytes(new unsigned char[size]), m_nSize(size)
{
    if (size > 0 && pBytes)
    {
        std::memcpy(m_pBytes, pBytes, size);
    }
}

CCData::~CCData()
{
    delete[] m_pBytes;
}

NS_CC_END
