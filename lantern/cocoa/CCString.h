#ifndef LANTERN_COCOA_CCSTRING_H
#define LANTERN_COCOA_CCSTRING_H

#include <cstdarg>
#include <string>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A boxed byte string. */
class CCString : public CCObject
{
public:
    CCString();
    /** Copies the bytes up to the terminator; null gives an empty text. */
    CCString(const char* str);
    CCString(const std::string& str);
    virtual ~CCString();

    /** Replaces the text with the formatted result (at most 102399 bytes kept). */
    bool initWithFormatAndValist(const char* format, va_list ap) __attribute__((format(printf, 2, 0)));
    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    /** False for an empty text, "0" and "false"; true for any other text. */
    bool boolValue() const;

    const char* getCString() const;
    unsigned int length() const;
    int compare(const char* str) const;

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual bool isEqual(const CCObject* pObject);
    virtual void acceptVisitor(CCDataVisitor& visitor);

    static CCString* create(const std::string& str);
    /** Formats into a new string; the object is returned even when formatting failed. */
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /** The text up to the first zero byte of the data; null for null bytes. */
    static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
    /** The whole file's text up to its first zero byte; null when it cannot be read. */
    static CCString* createWithContentsOfFile(const char* pszFileName);

    std::string m_sString;
};

/** Decimal number at the start of text (leading white space skipped, no number gives 0),
 *  read the same way whatever the locale. */
double ccParseDecimal(const char* text);

NS_CC_END

#endif
