#ifndef LANTERN_EXTENSIONS_CCBREADER_CCDATA_H
#define LANTERN_EXTENSIONS_CCBREADER_CCDATA_H

#include <cstdint>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A reference-counted, immutable copy of a byte buffer. */
class CCData : public CCObject
{
public:
    /** Copies size bytes from pBytes; the caller keeps its own buffer. */
    CCData(const unsigned char* pBytes, uint64_t size);
    virtual ~CCData();

    unsigned char* getBytes() const { return m_pBytes; }
    uint64_t getSize() const { return m_nSize; }

private:
    CCData(const CCData&) = delete;
    CCData& operator=(const CCData&) = delete;

    unsigned char* m_pBytes;
    uint64_t m_nSize;
};

NS_CC_END

#endif
