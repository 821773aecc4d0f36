/*
 * Implements the boxed string: numeric and boolean readings of its text, formatting, and factories
 * that build it from bytes or a whole file. The factories funnel into create, which hands back an
 * autoreleased object; file loading goes through createWithData, which goes through create.
 * Integer readings meet in uintValue and floating ones in ccParseDecimal, which parses in a fixed
 * "C" locale so that a device set to a decimal comma still reads "1.5" as 1.5.
 */
#include "cocoa/CCString.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "cocoa/CCDataVisitor.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {
const size_t kMaxStringLen = 1024 * 100;

locale_t cLocale()
{
    // Built on the first call and kept for the life of the process, so later parses pay nothing
    // for it.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
}  // namespace

double ccParseDecimal(const char* text)
{
    if (!text)
    {
        return 0;
    }
    const char* p = text;
    // The cast matters: isspace is undefined for negative values, which bytes above 127 give where
    // char is signed.
    while (isspace(static_cast<unsigned char>(*p)))
    {
        ++p;
    }
    const char* digits = p;
    if (*digits == '+' || *digits == '-')
    {
        ++digits;
    }
    // Decimal only: a hexadecimal prefix reads as its leading 0.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    {
        return 0;
    }
    // A number starts with a digit or a point; "nan" and "inf" are letters and read as 0.
    if (!isdigit(static_cast<unsigned char>(digits[0])) && digits[0] != '.')
    {
        return 0;
    }
    // Parsing restarts at p, not digits, so the sign counts: " -2.5abc" gives -2.5, and trailing
    // text is ignored.
    return strtod_l(p, nullptr, cLocale());
}

CCString::CCString() {}

CCString::CCString(const char* str) : m_sString(str ? str : "") {}

CCString::CCString(const std::string& str) : m_sString(str) {}

CCString::~CCString()
{
    m_sString.clear();
}

bool CCString::initWithFormatAndValist(const char* format, va_list ap)
{
    char* pBuf = static_cast<char*>(malloc(kMaxStringLen));
    if (!pBuf)
    {
        return false;
    }
    pBuf[0] = '\0';
    if (vsnprintf(pBuf, kMaxStringLen, format, ap) < 0)
    {
        pBuf[0] = '\0';
    }
    // The text is replaced only after formatting ends, so the arguments may point into the current
    // m_sString.
    m_sString = pBuf;
    free(pBuf);
    return true;
}

bool CCString::initWithFormat(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    bool bRet = initWithFormatAndValist(format, ap);
    va_end(ap);
    return bRet;
}

int CCString::intValue() const
{
    // Going through the unsigned value keeps negatives: "-1" becomes 0xFFFFFFFF there and -1 again
    // here.
    return static_cast<int>(uintValue());
}

unsigned int CCString::uintValue() const
{
    if (m_sString.empty())
    {
        return 0;
    }
    // Past the 64-bit range the value saturates; the low 32 bits are the result.
    long long value = strtoll(m_sString.c_str(), nullptr, 10);
    // "4294967297" is 2^32 + 1, so its low 32 bits give 1.
    return static_cast<unsigned int>(static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
}

float CCString::floatValue() const
{
    return static_cast<float>(doubleValue());
}

double CCString::doubleValue() const
{
    if (m_sString.empty())
    {
        return 0.0;
    }
    return ccParseDecimal(m_sString.c_str());
}

bool CCString::boolValue() const
{
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

const char* CCString::getCString() const
{
    return m_sString.c_str();
}

unsigned int CCString::length() const
{
    return static_cast<unsigned int>(m_sString.length());
}

int CCString::compare(const char* pStr) const
{
    return strcmp(getCString(), pStr ? pStr : "");
}

CCObject* CCString::copyWithZone(CCZone* pZone)
{
    CCAssertOrReturn(pZone == nullptr, "CCString should not be inherited.", nullptr);
    return new CCString(getCString());
}

bool CCString::isEqual(const CCObject* pObject)
{
    const CCString* pStr = dynamic_cast<const CCString*>(pObject);
    return pStr && m_sString == pStr->m_sString;
}

void CCString::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}

CCString* CCString::create(const std::string& str)
{
    CCString* pRet = new CCString(str);
    pRet->autorelease();
    return pRet;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen)
{
    if (!pData)
    {
        return nullptr;
    }
    char* pStr = static_cast<char*>(malloc(nLen + 1));
    if (!pStr)
    {
        return nullptr;
    }
    // The extra byte ends the text when the data holds no zero byte of its own.
    pStr[nLen] = '\0';
    if (nLen > 0)
    {
        memcpy(pStr, pData, nLen);
    }
    CCString* pRet = CCString::create(pStr);
    free(pStr);
    return pRet;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    // Starting from an empty string leaves a valid object to return if the formatting buffer
    // cannot be allocated.
    CCString* pRet = CCString::create("");
    va_list ap;
    va_start(ap, format);
    pRet->initWithFormatAndValist(format, ap);
    va_end(ap);
    return pRet;
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName)
{
    unsigned long size = 0;
    unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    if (!pData)
    {
        return nullptr;
    }
    CCString* pRet = CCString::createWithData(pData, size);
    delete[] pData;
    return pRet;
}

NS_CC_END
