/*
 * Reads text bitmap-font descriptions and answers glyph and kerning lookups from them.
 * FNTConfigLoadFile looks in a shared cache first and on a miss goes through create and
 * initWithFNTfile to parseConfigFile, which splits the file into lines and picks a parser for each
 * by its prefix. Those parsers find values by key with valueOf, readInt and readFloat, so the
 * order of fields in a line hardly matters and a missing field keeps its default. The glyph and
 * kerning tables are created by the first line that needs them.
 */
#include "label_nodes/CCBMFontConfiguration.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cocoa/ccCreateIfInit.h"
#include "CCConfiguration.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

static CCDictionary* s_pConfigurations = nullptr;

CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile)
{
    if (!fntFile)
    {
        return nullptr;
    }
    if (!s_pConfigurations)
    {
        s_pConfigurations = new CCDictionary();
    }
    // The cache key is the name exactly as passed, so two spellings of one path are parsed and
    // stored separately.
    CCBMFontConfiguration* pRet = static_cast<CCBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile));
    if (!pRet)
    {
        pRet = CCBMFontConfiguration::create(fntFile);
        // A failure is not stored, so the next call for the same name tries the file again.
        if (pRet)
        {
            s_pConfigurations->setObject(pRet, fntFile);
        }
    }
    // The cache holds the reference: a caller that needs the configuration after
    // FNTConfigRemoveCache must retain it.
    return pRet;
}

void FNTConfigRemoveCache()
{
    if (s_pConfigurations)
    {
        s_pConfigurations->removeAllObjects();
        CC_SAFE_RELEASE(s_pConfigurations);
        s_pConfigurations = nullptr;
    }
}

namespace {

// The value text of the key's first occurrence: from just after the key up to the next space.
// False when the key is absent.
bool valueOf(const std::string& line, const char* key, std::string* value)
{
    // The equals sign is part of the key, which is why "x=" does not match "xoffset=". In "char
    // id=65 x=12 y=3" the key "x=" gives "12".
    size_t at = line.find(key);
    if (at == std::string::npos)
    {
        return false;
    }
    at += std::char_traits<char>::length(key);
    size_t end = line.find(' ', at);
    *value = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return true;
}

// Reads a signed integer value; the target is left as it was when there is no number.
template <typename T>
void readInt(const std::string& line, const char* key, T* target)
{
    std::string text;
    if (!valueOf(line, key, &text))
    {
        return;
    }
    char* end = nullptr;
    errno = 0;
    // The wide type lets unsigned ids above 2147483647 through unchanged. Parsing stops at the
    // first non-digit, so a carriage return left at the end of a line does no harm.
    long long v = std::strtoll(text.c_str(), &end, 10);
    // An end pointer that has not moved means no digits were read, which tells a missing number
    // from a real 0.
    if (end != text.c_str())
    {
        *target = static_cast<T>(v);
    }
}

void readFloat(const std::string& line, const char* key, float* target)
{
    std::string text;
    if (!valueOf(line, key, &text))
    {
        return;
    }
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str())
    {
        *target = v;
    }
}

// Decimal integer after the key; 0 when absent or not a number.
long long checkValue(const std::string& line, const char* key)
{
    long long v = 0;
    readInt(line, key, &v);
    return v;
}

bool startsWith(const std::string& line, const char* prefix)
{
    // compare clamps the length to the line, so a line shorter than the prefix is simply unequal.
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

CCBMFontConfiguration::CCBMFontConfiguration()
    : m_pFontDefDictionary(nullptr), m_nCommonHeight(0), m_tPadding{0, 0, 0, 0}, m_pKerningDictionary(nullptr),
      m_pCharacterSet(nullptr)
{
}

CCBMFontConfiguration::~CCBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
    m_sAtlasName.clear();
    CC_SAFE_DELETE(m_pCharacterSet);
}

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* FNTfile)
{
    return ccCreateIfInit<CCBMFontConfiguration>([&](CCBMFontConfiguration* pRet) { return pRet->initWithFNTfile(FNTfile); });
}

// Expects a fresh object: the table pointers are set to null without deleting what they held. The
// character set doubles as the success mark, and even an empty one counts as success.
bool CCBMFontConfiguration::initWithFNTfile(const char* FNTfile)
{
    m_pKerningDictionary = nullptr;
    m_pFontDefDictionary = nullptr;
    m_pCharacterSet = parseConfigFile(FNTfile);
    return m_pCharacterSet != nullptr;
}

// The returned pointer leads into the glyph table, so it is valid only until
// purgeFontDefDictionary runs or the configuration is destroyed.
const ccBMFontDef* CCBMFontConfiguration::fontDefFor(unsigned int charID) const
{
    if (!m_pFontDefDictionary)
    {
        return nullptr;
    }
    auto found = m_pFontDefDictionary->find(charID);
    return found == m_pFontDefDictionary->end() ? nullptr : &found->second;
}

int CCBMFontConfiguration::kerningAmountFor(unsigned int first, unsigned int second) const
{
    if (!m_pKerningDictionary)
    {
        return 0;
    }
    // Must build the key as parseKerningEntry does. The pair 65, 86 gives 65 * 65536 + 86 =
    // 4259926; the key has 16 bits for each id, so order matters and 86, 65 is another entry.
    auto found = m_pKerningDictionary->find(ccBMFontKerningKey(first, second));
    return found == m_pKerningDictionary->end() ? 0 : found->second;
}

void CCBMFontConfiguration::purgeFontDefDictionary()
{
    // The macro also nulls the pointer, so later lookups find no glyph and the destructor can call
    // this again.
    CC_SAFE_DELETE(m_pFontDefDictionary);
}

void CCBMFontConfiguration::purgeKerningDictionary()
{
    CC_SAFE_DELETE(m_pKerningDictionary);
}

std::set<unsigned int>* CCBMFontConfiguration::parseConfigFile(const char* controlFile)
{
    CCString* contents = nullptr;
    if (controlFile)
    {
        std::string fullpath = CCFileUtils::sharedFileUtils()->fullPathForFilename(controlFile);
        contents = CCString::createWithContentsOfFile(fullpath.c_str());
    }
    if (!contents)
    {
        CCAssert(false, "CCBMFontConfiguration::parseConfigFile | Open file error.");
        CCLog("lantern: Error parsing FNTfile %s", controlFile ? controlFile : "(null)");
        return nullptr;
    }
    // Allocated only after the file was read, so the error return above has nothing to free. The
    // caller stores the set in m_pCharacterSet, and the destructor deletes it.
    std::set<unsigned int>* validCharsString = new std::set<unsigned int>();
    const std::string& text = contents->m_sString;
    size_t start = 0;
    while (start < text.size())
    {
        size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        // Without a final line feed, the rest of the text is the last line and start moves to the
        // end to stop the loop.
        start = lf == std::string::npos ? text.size() : lf + 1;

        // The order of the tests matters: "chars count=95" also begins with "char", so the "chars
        // c" test has to come first or the count line would be stored as a glyph with id 0. Lines
        // that match no prefix, such as "kernings count=", are skipped.
        if (startsWith(line, "info face"))
        {
            parseInfoArguments(line);
        }
        else if (startsWith(line, "common lineHeight"))
        {
            parseCommonArguments(line);
        }
        else if (startsWith(line, "page id"))
        {
            parseImageFileName(line, controlFile);
        }
        else if (startsWith(line, "chars c"))
        {
            // the character count is not needed
        }
        else if (startsWith(line, "char"))
        {
            ccBMFontDef fontDef;
            parseCharacterDefinition(line, &fontDef);
            if (!m_pFontDefDictionary)
            {
                m_pFontDefDictionary = new ccBMFontDefTable();
            }
            // emplace leaves an existing entry alone, so a repeated id keeps its first definition.
            m_pFontDefDictionary->emplace(fontDef.charID, fontDef);
            validCharsString->insert(fontDef.charID);
        }
        else if (startsWith(line, "kerning first"))
        {
            parseKerningEntry(line);
        }
    }
    return validCharsString;
}

void CCBMFontConfiguration::parseImageFileName(std::string line, const char* fntFile)
{
    // In "page id=0 file="a.png"" the equals sign is at 7 and the next space at 9, so the id text
    // is the 9 - 7 - 1 = 1 character "0".
    size_t eq = line.find('=');
    size_t space = line.find(' ', eq + 1);
    std::string id = line.substr(eq + 1, space == std::string::npos ? std::string::npos : space - eq - 1);
    if (std::atoi(id.c_str()) != 0)
    {
        CCAssert(false, "LabelBMFont file could not be found");
    }
    size_t open = line.find('"');
    size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    // Without a pair of quotes the atlas name stays as it was, which is empty on a fresh object.
    if (close == std::string::npos)
    {
        return;
    }
    // With the quotes at 15 and 21 in the same example, the name is the 21 - 15 - 1 = 5 characters
    // "a.png". It is then resolved relative to the .fnt file, not to the working directory.
    std::string fileName = line.substr(open + 1, close - open - 1);
    m_sAtlasName = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(fileName.c_str(), fntFile);
}

void CCBMFontConfiguration::parseInfoArguments(std::string line)
{
    std::string value;
    if (valueOf(line, "padding=", &value))
    {
        // The file lists top, right, bottom, left, unlike the field order of the struct. "1,2,3,4"
        // sets top 1 and left 4, and the log below prints 4,1,2,3. A shorter list leaves the
        // remaining fields unchanged.
        std::sscanf(value.c_str(), "%d,%d,%d,%d", &m_tPadding.top, &m_tPadding.right, &m_tPadding.bottom,
                    &m_tPadding.left);
    }
    CCLogDebug("lantern: padding: %d,%d,%d,%d", m_tPadding.left, m_tPadding.top, m_tPadding.right, m_tPadding.bottom);
}

void CCBMFontConfiguration::parseCommonArguments(std::string line)
{
    readInt(line, "lineHeight=", &m_nCommonHeight);
    int maxTextureSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // checkValue gives 0 for a missing key, so a line without scaleW or scaleH passes these two
    // checks, while one without pages fails the third.
    CCAssert(checkValue(line, "scaleW=") <= maxTextureSize, "CCLabelBMFont: page can't be larger than supported");
    CCAssert(checkValue(line, "scaleH=") <= maxTextureSize, "CCLabelBMFont: page can't be larger than supported");
    CCAssert(checkValue(line, "pages=") == 1, "CCBitfontAtlas: only supports 1 page");
}

void CCBMFontConfiguration::parseCharacterDefinition(std::string line, ccBMFontDef* characterDefinition)
{
    // Absent fields keep the zeros from the ccBMFontDef constructor, so a glyph line without an id
    // is filed under 0.
    readInt(line, "id=", &characterDefinition->charID);
    readFloat(line, "x=", &characterDefinition->rect.origin.x);
    readFloat(line, "y=", &characterDefinition->rect.origin.y);
    readFloat(line, "width=", &characterDefinition->rect.size.width);
    readFloat(line, "height=", &characterDefinition->rect.size.height);
    readInt(line, "xoffset=", &characterDefinition->xOffset);
    readInt(line, "yoffset=", &characterDefinition->yOffset);
    readInt(line, "xadvance=", &characterDefinition->xAdvance);
}

void CCBMFontConfiguration::parseKerningEntry(std::string line)
{
    // Read as signed because amounts are often negative, which pulls a pair together; the ids are
    // converted to unsigned for the key.
    int first = 0, second = 0, amount = 0;
    readInt(line, "first=", &first);
    readInt(line, "second=", &second);
    readInt(line, "amount=", &amount);
    if (!m_pKerningDictionary)
    {
        m_pKerningDictionary = new ccBMFontKerningTable();
    }
    m_pKerningDictionary->emplace(ccBMFontKerningKey(static_cast<unsigned int>(first), static_cast<unsigned int>(second)),
                                  amount);
}

NS_CC_END
