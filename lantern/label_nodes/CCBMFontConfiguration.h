#ifndef LANTERN_LABEL_NODES_CCBMFONTCONFIGURATION_H
#define LANTERN_LABEL_NODES_CCBMFONTCONFIGURATION_H

#include <set>
#include <string>
#include <unordered_map>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** One glyph of a bitmap font: its rectangle in the atlas and its metrics, in pixels. */
typedef struct _BMFontDef
{
    unsigned int charID;
    CCRect rect;
    short xOffset;
    short yOffset;
    short xAdvance;

    _BMFontDef() : charID(0), rect(CCRectZero), xOffset(0), yOffset(0), xAdvance(0) {}
} ccBMFontDef;

/** Padding from the info line. */
typedef struct _BMFontPadding
{
    int left;
    int top;
    int right;
    int bottom;
} ccBMFontPadding;

/** Glyphs by character id and kerning amounts by kerning key; the first line for a key wins. */
typedef std::unordered_map<unsigned int, ccBMFontDef> ccBMFontDefTable;
typedef std::unordered_map<unsigned int, int> ccBMFontKerningTable;

/** The kerning key of a character pair: first in the upper 16 bits, second in the lower. */
inline unsigned int ccBMFontKerningKey(unsigned int first, unsigned int second)
{
    return (first << 16) | (second & 0xFFFFu);
}

/** A parsed bitmap-font description (text form of the .fnt format). Immutable once loaded. */
class CCBMFontConfiguration : public CCObject
{
public:
    /** Glyph table; null until the first glyph line. */
    ccBMFontDefTable* m_pFontDefDictionary;
    /** Line height in pixels. */
    int m_nCommonHeight;
    /** Stored and logged only. */
    ccBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    /** Kerning table; null until the first kerning line. */
    ccBMFontKerningTable* m_pKerningDictionary;
    std::set<unsigned int>* m_pCharacterSet;

    CCBMFontConfiguration();
    virtual ~CCBMFontConfiguration();

    /** Parses the file; null (and nothing leaked) when it cannot be read. Autoreleased. */
    static CCBMFontConfiguration* create(const char* FNTfile);
    bool initWithFNTfile(const char* FNTfile);

    const std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet; }
    const char* getAtlasName() { return m_sAtlasName.c_str(); }

    /** The glyph of a character, or null. */
    const ccBMFontDef* fontDefFor(unsigned int charID) const;
    /** The kerning amount of a pair, 0 when there is none. */
    int kerningAmountFor(unsigned int first, unsigned int second) const;

    void purgeFontDefDictionary();
    void purgeKerningDictionary();

private:
    std::set<unsigned int>* parseConfigFile(const char* controlFile);
    void parseCharacterDefinition(std::string line, ccBMFontDef* characterDefinition);
    void parseInfoArguments(std::string line);
    void parseCommonArguments(std::string line);
    void parseImageFileName(std::string line, const char* fntFile);
    void parseKerningEntry(std::string line);
};

/** The configuration of a .fnt file name, parsed on first use and cached; null on failure. */
CCBMFontConfiguration* FNTConfigLoadFile(const char* file);

/** Empties and releases the configuration cache. */
void FNTConfigRemoveCache();

NS_CC_END

#endif
