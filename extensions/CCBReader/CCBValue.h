#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBVALUE_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBVALUE_H

#include <cstdint>
#include <string>

#include "ccTypes.h"
#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

/** A boxed colour, the value of colour keyframes and base values. */
class ccColor3BWapper : public CCObject
{
public:
    static ccColor3BWapper* create(const ccColor3B& color);

    const ccColor3B& getColor() const { return m_color; }

private:
    ccColor3B m_color;
};

enum
{
    kIntValue,
    kFloatValue,
    kBoolValue,
    kUnsignedCharValue,
    kTextValue
};

/** A boxed int, float, bool, unsigned char or string. A getter asked for another kind than
 *  the one held logs and answers 0. */
class CCBValue : public CCObject
{
public:
    static CCBValue* create(int nValue);
    static CCBValue* create(float fValue);
    static CCBValue* create(bool bValue);
    static CCBValue* create(unsigned char byte);
    static CCBValue* create(const char* pStr);

    int getIntValue();
    float getFloatValue();
    bool getBoolValue();
    unsigned char getByteValue();
    /** The kind held: kIntValue to kTextValue. */
    int getType() const { return m_nType; }

private:
    bool holds(int nType, const char* pKind) const;

    uint32_t m_nScalar = 0;
    std::string m_strValue;
    int m_nType = kIntValue;
};

NS_CC_EXT_END

#endif
