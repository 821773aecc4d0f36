/*
 * Lays out text in a bitmap font as one child sprite per drawable UTF-16 unit, tagged with its
 * position in the string. Setting a text stores it and runs updateLabel, which lays it out, wraps
 * it when a width is set and shifts the lines for the alignment. m_sInitialString keeps the text
 * as it was set, while m_sString holds the text being shown, including line breaks from wrapping.
 * Sprites are hidden when the text is replaced and reused by position. Changes to width,
 * alignment, scale or anchor point start again from the initial text.
 */
#include "label_nodes/CCLabelBMFont.h"

#include <cstring>
#include <vector>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCBMFontTextLayout.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccUTF8.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Returns a new zero-terminated array that the caller must free with delete[]. A null source gives
// an array holding just the terminator.
unsigned short* copyUTF16StringN(const unsigned short* str)
{
    int length = str ? cc_wcslen(str) : 0;
    unsigned short* ret = new unsigned short[length + 1];
    for (int i = 0; i < length; ++i)
    {
        ret[i] = str[i];
    }
    ret[length] = 0;
    return ret;
}

}  // namespace

CCLabelBMFont::CCLabelBMFont()
    : m_sString(nullptr)
    , m_sInitialString(nullptr)
    , m_pAlignment(kCCTextAlignmentCenter)
    , m_fWidth(-1.0f)
    , m_bLineBreakWithoutSpaces(false)
    , m_tImageOffset(CCPointZero)
{
}

CCLabelBMFont::~CCLabelBMFont()
{
    delete[] m_sString;
    delete[] m_sInitialString;
}

void CCLabelBMFont::purgeCachedData()
{
    FNTConfigRemoveCache();
}

CCLabelBMFont* CCLabelBMFont::create()
{
    return ccCreateIfInit<CCLabelBMFont>([&](CCLabelBMFont* label) { return label->init(); });
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                     CCPoint imageOffset)
{
    return ccCreateIfInit<CCLabelBMFont>([&](CCLabelBMFont* label) { return label->initWithString(str, fntFile, width, alignment, imageOffset); });
}

bool CCLabelBMFont::init()
{
    return initWithString(nullptr, nullptr, kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero);
}

bool CCLabelBMFont::initWithString(const char* theString, const char* fntFile, float width,
                                   CCTextAlignment alignment, CCPoint imageOffset)
{
    CCAssertOrReturn(!m_pConfiguration, "re-init is no longer supported", false);
    CCAssert((theString && fntFile) || (!theString && !fntFile), "Invalid params for CCLabelBMFont");

    CCTexture2D* texture = nullptr;
    if (fntFile)
    {
        CCBMFontConfiguration* newConf = FNTConfigLoadFile(fntFile);
        if (!newConf)
        {
            CCLog("lantern: WARNING. CCLabelBMFont: Impossible to create font. Please check file: '%s'", fntFile);
            return false;
        }
        m_pConfiguration.set(this, newConf, "CCLabelBMFont::initWithString");
        m_sFntFile = fntFile;
        texture = atlasTextureOf(m_pConfiguration, fntFile);
    }
    else
    {
        // Without a font file the batch still gets a texture object, since the code below reads
        // the atlas texture's alpha setting.
        texture = new CCTexture2D();
        texture->autorelease();
    }

    if (!theString)
    {
        theString = "";
    }

    // The byte length serves as the first capacity. Well-formed UTF-8 never has fewer bytes than
    // UTF-16 units: a 3-byte character takes one unit, a 4-byte one takes two.
    if (!CCSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(std::strlen(theString))))
    {
        return false;
    }
    m_fWidth = width;
    m_pAlignment = alignment;
    m_uDisplayedOpacity = m_uRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    m_bCascadeOpacityEnabled = true;
    m_bCascadeColorEnabled = true;
    setContentSize(CCSizeZero);
    m_bOpacityModifyRGB = m_pobTextureAtlas->getTexture()->hasPremultipliedAlpha();
    // The base method is called directly because the override would run updateLabel before the
    // text is set.
    CCNode::setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_tImageOffset = imageOffset;
    // Must stay last: the layout it starts reads the width, alignment, image offset, colour and
    // opacity set above.
    setString(theString, true);
    return true;
}

int CCLabelBMFont::kerningAmountForFirst(unsigned short first, unsigned short second)
{
    return m_pConfiguration ? m_pConfiguration->kerningAmountFor(first, second) : 0;
}

CCTexture2D* CCLabelBMFont::atlasTextureOf(CCBMFontConfiguration* configuration, const char* fntFile)
{
    const std::string atlas = configuration->getAtlasName();
    if (atlas.empty() || atlas.back() == '/')
    {
        // Without a page line (an empty or foreign file) the texture cache would be asked for
        // the game folder itself; name the font file instead.
        CCLog("CCLabelBMFont: font file %s names no glyph image", fntFile);
        return nullptr;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(atlas.c_str());
    if (!texture)
    {
        CCLog("CCLabelBMFont: font file %s: its glyph image %s cannot be loaded", fntFile, atlas.c_str());
    }
    return texture;
}

std::vector<CCSprite*> CCLabelBMFont::glyphsUpTo(size_t count)
{
    std::vector<CCSprite*> glyphs(count, nullptr);
    CCObject* child;
    CCARRAY_FOREACH(m_pChildren, child)
    {
        CCSprite* sprite = dynamic_cast<CCSprite*>(child);
        if (!sprite)
        {
            continue;
        }
        int tag = sprite->getTag();
        // A tag at or above count is skipped, as with sprites left over from a longer text.
        if (tag >= 0 && static_cast<size_t>(tag) < count && !glyphs[tag])
        {
            glyphs[tag] = sprite;
        }
    }
    return glyphs;
}

void CCLabelBMFont::createFontChars()
{
    if (!m_sString || !m_sString[0] || !m_pConfiguration)
    {
        setContentSize(CCSizeZero);
        return;
    }
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const int commonHeight = m_pConfiguration->m_nCommonHeight;
    const int stringLen = cc_wcslen(m_sString);

    int quantityOfLines = 1;
    // The last character is left out of the count, so a closing newline adds no height: "a\nb" has
    // two lines, "a\n" has one.
    for (int i = 0; i < stringLen - 1; ++i)
    {
        if (m_sString[i] == '\n')
        {
            quantityOfLines++;
        }
    }
    const float totalHeight = static_cast<float>(commonHeight * quantityOfLines);
    int nextFontPositionX = 0;
    // The pen starts on the top line and moves down: with a common height of 20 and three lines it
    // goes 40, 20, 0. Pen values are font pixels.
    int nextFontPositionY = commonHeight * (quantityOfLines - 1);
    unsigned short prev = 0xFFFF;
    int longestLine = 0;
    const ccBMFontDef* lastDef = nullptr;
    CCTexture2D* texture = m_pobTextureAtlas->getTexture();
    const std::set<unsigned int>* charSet = m_pConfiguration->getCharacterSet();
    std::vector<CCSprite*> glyphs = glyphsUpTo(static_cast<size_t>(stringLen));

    for (int i = 0; i < stringLen; ++i)
    {
        const unsigned short c = m_sString[i];
        if (c == '\n')
        {
            nextFontPositionX = 0;
            nextFontPositionY -= commonHeight;
            continue;
        }
        // A character the font lacks gets no sprite and leaves the pen and prev as they were, so
        // its entry in glyphs can stay null.
        if (!charSet || charSet->find(c) == charSet->end())
        {
            CCLog("%s : %s", "createFontChars",
                  CCString::createWithFormat(
                      "lantern::CCLabelBMFont: Attempted to use character not defined in this bitmap: %d", c)
                      ->getCString());
            continue;
        }
        const int kerningAmount = kerningAmountForFirst(prev, c);
        const ccBMFontDef* fontDef = m_pConfiguration->fontDefFor(c);
        if (!fontDef)
        {
            CCLog("%s : %s", "createFontChars",
                  CCString::createWithFormat("lantern::CCLabelBMFont: characer not found %d", c)->getCString());
            continue;
        }

        // The font rectangle is in pixels and the sprite needs points, so its values are divided
        // by the scale. The image offset is added after that and is itself in points.
        CCRect rect = fontDef->rect;
        rect.origin.x = rect.origin.x / scale + m_tImageOffset.x;
        rect.origin.y = rect.origin.y / scale + m_tImageOffset.y;
        rect.size.width /= scale;
        rect.size.height /= scale;

        CCSprite* fontChar = glyphs[i];
        if (fontChar)
        {
            fontChar->setVisible(true);
        }
        else
        {
            CCScopedRef<CCSprite> made =
                ccScopedIfInit<CCSprite>([&](CCSprite* p) { return p->initWithTexture(texture, rect); });
            fontChar = made.get();
            // The position is both z order and tag, and the tag is how glyphsUpTo finds the sprite
            // again.
            addChild(fontChar, i, i);
            glyphs[i] = fontChar;
            fontChar->setOpacityModifyRGB(m_bOpacityModifyRGB);
            fontChar->updateDisplayedColor(m_tDisplayedColor);
            fontChar->updateDisplayedOpacity(m_uDisplayedOpacity);
        }
        // Needed for reused sprites too, since they may have shown another character before.
        fontChar->setTextureRect(rect, false, rect.size);

        // This is the glyph's horizontal centre. With the pen at 10, an offset of 1, a width of 8
        // and a kerning of -1, px is 10 + 1 + 4 - 1 = 14.
        const float px = nextFontPositionX + fontDef->xOffset + fontDef->rect.size.width * 0.5f + kerningAmount;
        // yOffset counts down from the top of the line, while y grows upwards. With
        // nextFontPositionY at 0, a common height of 32, an offset of 6 and a glyph 20 pixels
        // high, py is 26 - 10 = 16. The height was divided by the scale above, hence the
        // multiplication.
        const float py =
            nextFontPositionY + (commonHeight - fontDef->yOffset) - rect.size.height * 0.5f * scale;
        fontChar->setPosition(CCPoint(px / scale, py / scale));

        nextFontPositionX += fontDef->xAdvance + kerningAmount;
        prev = c;
        lastDef = fontDef;
        if (longestLine < nextFontPositionX)
        {
            longestLine = nextFontPositionX;
        }
    }

    float width = static_cast<float>(longestLine);
    // A last glyph wider than its advance would stick out of the content size: with a longest line
    // of 50, an advance of 8 and a glyph width of 10, the width becomes 52.
    if (lastDef && lastDef->xAdvance < lastDef->rect.size.width)
    {
        width = longestLine + lastDef->rect.size.width - lastDef->xAdvance;
    }
    setContentSize(CCSize(width / scale, totalHeight / scale));
}

void CCLabelBMFont::setString(const char* newString)
{
    setString(newString, true);
}

void CCLabelBMFont::setCString(const char* label)
{
    setString(label);
}

void CCLabelBMFont::setString(const char* newString, bool needUpdateLabel)
{
    if (!newString)
    {
        newString = "";
    }
    if (needUpdateLabel)
    {
        // Kept exactly as passed, so getString returns neither replaced sequences nor line breaks
        // added by wrapping.
        m_sInitialStringUTF8 = newString;
    }
    // An ill-formed sequence draws as U+FFFD (left out, with a log line, by a font without it),
    // as in the other labels: the good characters around it still show.
    unsigned short* utf16 = cc_utf8_to_utf16(cc_utf8_sanitized(newString).c_str());
    setString(utf16, needUpdateLabel);
    delete[] utf16;
}

void CCLabelBMFont::setString(unsigned short* newString, bool needUpdateLabel)
{
    // The copy is made before the old array is freed, so newString may be one of the label's own
    // arrays, as when updateLabel passes m_sInitialString.
    unsigned short* copy = copyUTF16StringN(newString);
    if (needUpdateLabel)
    {
        delete[] m_sInitialString;
        m_sInitialString = copy;
    }
    else
    {
        delete[] m_sString;
        m_sString = copy;
    }

    CCObject* child;
    // Hiding all children first means that sprites beyond the end of a shorter text stay hidden
    // and wait for reuse.
    CCARRAY_FOREACH(m_pChildren, child)
    {
        static_cast<CCNode*>(child)->setVisible(false);
    }
    createFontChars();

    // The new text reaches m_sString through updateLabel, whose own calls pass false and so do not
    // come back here.
    if (needUpdateLabel)
    {
        updateLabel();
    }
}

const char* CCLabelBMFont::getString(void)
{
    return m_sInitialStringUTF8.c_str();
}

void CCLabelBMFont::updateLabel()
{
    // Starting from the unwrapped text keeps the line breaks of an earlier width from piling up.
    setString(m_sInitialString, false);
    if (!m_sString || !m_pConfiguration)
    {
        return;
    }
    const int length = cc_wcslen(m_sString);
    std::vector<unsigned short> text(m_sString, m_sString + length);

    auto lettersOf = [this](size_t count) {
        std::vector<ccBMFontLetter> letters(count);
        std::vector<CCSprite*> glyphs = glyphsUpTo(count);
        for (size_t i = 0; i < count; ++i)
        {
            CCSprite* sprite = glyphs[i];
            ccBMFontLetter& letter = letters[i];
            // A hidden sprite is left over from an earlier text, so its position has no letter
            // now.
            letter.present = sprite && sprite->isVisible();
            letter.x = sprite ? sprite->getPosition().x : 0;
            letter.width = sprite ? sprite->getContentSize().width : 0;
            letter.anchorX = sprite ? sprite->getAnchorPoint().x : 0.5f;
        }
        return letters;
    };

    if (m_fWidth > 0)
    {
        std::vector<unsigned short> wrapped =
            CCBMFontTextLayout::wrap(text, lettersOf(text.size()), m_fWidth, getScaleX(), m_bLineBreakWithoutSpaces);
        // An unchanged result needs no second layout. Otherwise the terminator is added because
        // the array overload finds the length by it, and text is kept without it.
        if (wrapped != text)
        {
            wrapped.push_back(0);
            setString(wrapped.data(), false);
            text.assign(wrapped.begin(), wrapped.end() - 1);
        }
    }

    // createFontChars starts each line at x = 0, so left alignment is already in place.
    if (m_pAlignment != kCCTextAlignmentLeft)
    {
        // Measured again here, as wrapping may have moved letters and changed the length.
        std::vector<ccBMFontLetter> letters = lettersOf(text.size());
        std::vector<ccBMFontLetter> shifted = letters;
        CCBMFontTextLayout::align(text, &shifted, getContentSize().width, m_pAlignment);
        std::vector<CCSprite*> glyphs = glyphsUpTo(text.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            CCSprite* sprite = glyphs[i];
            if (sprite && letters[i].present && shifted[i].x != letters[i].x)
            {
                sprite->setPosition(CCPoint(shifted[i].x, sprite->getPosition().y));
            }
        }
    }
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment)
{
    m_pAlignment = alignment;
    updateLabel();
}

void CCLabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

// Wrapping takes the horizontal scale as an input, so the lines must be worked out again after a
// change.
void CCLabelBMFont::setScale(float scale)
{
    CCNode::setScale(scale);
    updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX)
{
    CCNode::setScaleX(scaleX);
    updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY)
{
    CCNode::setScaleY(scaleY);
    updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point)
{
    if (!point.equals(m_obAnchorPoint))
    {
        CCNode::setAnchorPoint(point);
        updateLabel();
    }
}

void CCLabelBMFont::setFntFile(const char* fntFile)
{
    if (!fntFile || m_sFntFile == fntFile)
    {
        return;
    }
    CCBMFontConfiguration* newConf = FNTConfigLoadFile(fntFile);
    // Checked before any member changes, so a file that cannot be loaded leaves the current font
    // in use.
    CCAssertOrReturn(newConf, "CCLabelBMFont: Impossible to create font. Please check file");
    m_sFntFile = fntFile;
    // The configuration must be in place before atlasTextureOf reads it, and the texture before
    // createFontChars makes sprites from it.
    m_pConfiguration.set(this, newConf, "CCLabelBMFont::setFntFile");
    setTexture(atlasTextureOf(m_pConfiguration, fntFile));
    createFontChars();
}

NS_CC_END
