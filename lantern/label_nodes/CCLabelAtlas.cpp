/*
 * Draws a line of text by giving each byte of the string one textured quad cut from a grid of
 * equal cells. The init overloads lead to the one that takes a texture, which sizes the atlas,
 * checks the grid and then calls setString. From there setString makes room for the quads, and
 * updateAtlasValues fills in their positions, texture coordinates and colours. The quads live in
 * m_pTextureAtlas, and m_uQuadsToDraw, set last, says how many of them belong to the current text.
 */
#include "label_nodes/CCLabelAtlas.h"

#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap)
{
    return ccCreateIfInit<CCLabelAtlas>([&](CCLabelAtlas* label) { return label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap); });
}

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* fntFile)
{
    return ccCreateIfInit<CCLabelAtlas>([&](CCLabelAtlas* label) { return label->initWithString(string, fntFile); });
}

CCLabelAtlas::CCLabelAtlas() : m_uMapStartChar(0)
{
}

CCLabelAtlas::~CCLabelAtlas()
{
}

bool CCLabelAtlas::initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    // A null file name becomes a null texture, so the texture overload decides what happens.
    CCTexture2D* texture = charMapFile ? CCTextureCache::sharedTextureCache()->addImage(charMapFile) : nullptr;
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    // This check comes first because std::strlen below reads the string to get the first capacity
    // in bytes.
    CCAssertOrReturn(string != nullptr, "CCLabelAtlas::initWithString: the string is nil", false);
    if (!CCAtlasNode::initWithTexture(texture, itemWidth, itemHeight, (unsigned int)std::strlen(string))) {
        return false;
    }
    // Cells that fit nowhere give no character map.
    if (m_uItemWidth == 0 || m_uItemHeight == 0 || m_uItemsPerRow == 0 || m_uItemsPerColumn == 0) {
        CCLog("CCLabelAtlas: the character map holds no %u x %u cell", m_uItemWidth, m_uItemHeight);
        return false;
    }
    // The start character must be set before setString, which fills the quads at once and
    // subtracts it from each byte.
    m_uMapStartChar = startCharMap;
    setString(string);
    return true;
}

bool CCLabelAtlas::initWithString(const char* theString, const char* fntFile)
{
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile ? fntFile : "");
    CCDictionary* dict = fntFile ? CCDictionary::createWithContentsOfFile(path.c_str()) : nullptr;
    if (!dict) {
        CCLog("CCLabelAtlas: cannot read the character map file %s", fntFile ? fntFile : "(null)");
        return false;
    }
    if (dict->valueForKey("version")->intValue() != 1) {
        ccAssertFailed("Unsupported version. Upgrade lantern version");
    }
    const size_t slash = path.rfind('/');
    // The image is looked up beside the map file: for the path fonts/digits.plist the directory is
    // fonts/, and the image name is added to it.
    const std::string directory = slash == std::string::npos ? std::string("/") : path.substr(0, slash) + "/";
    const std::string textureFilename = directory + dict->valueForKey("textureFilename")->getCString();

    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // The file gives the cell size in pixels and updateAtlasValues multiplies by the scale again,
    // so it is turned into points here: 32 pixels at scale 2 become 16.
    const unsigned int width = (unsigned int)(dict->valueForKey("itemWidth")->intValue() / scale);
    const unsigned int height = (unsigned int)(dict->valueForKey("itemHeight")->intValue() / scale);
    const unsigned int startChar = (unsigned int)dict->valueForKey("firstChar")->intValue();
    return initWithString(theString, textureFilename.c_str(), width, height, startChar);
}

void CCLabelAtlas::updateAtlasValues()
{
    const unsigned int n = (unsigned int)m_sString.length();
    CCAssertOrReturn(n <= m_pTextureAtlas->getCapacity(), "updateAtlasValues: Invalid String length");
    CCAssertOrReturn(m_uItemsPerRow > 0, "updateAtlasValues: Invalid String length");

    const unsigned char* s = reinterpret_cast<const unsigned char*>(m_sString.c_str());
    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    const float textureWide = (float)texture->getPixelsWide();
    const float textureHigh = (float)texture->getPixelsHigh();
    const float scale = m_bIgnoreContentScaleFactor ? 1.0f : CCDirector::sharedDirector()->getContentScaleFactor();
    const float itemWidthInPixels = m_uItemWidth * scale;
    const float itemHeightInPixels = m_uItemHeight * scale;

    ccV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
    const ccColor4B c = {m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b, m_uDisplayedOpacity};
    for (unsigned int i = 0; i < n; ++i) {
        // The distance from the start character is kept modulo 256. With a start of 46, '0' (48)
        // gives cell 2, and a space (32) wraps round to cell 242.
        const unsigned char a = (unsigned char)(s[i] - m_uMapStartChar);
        // row is the cell's place along its row and col is the number of full rows above it: with
        // 16 cells per row, cell 18 gives row 2 and col 1.
        const float row = (float)(a % m_uItemsPerRow);
        const float col = (float)(a / m_uItemsPerRow);

        // Texture coordinates are fractions of the texture: place 2 with 12-pixel cells in a
        // 192-pixel texture starts at 24 / 192 = 0.125.
        const float left = row * itemWidthInPixels / textureWide;
        const float right = left + itemWidthInPixels / textureWide;
        const float top = col * itemHeightInPixels / textureHigh;
        const float bottom = top + itemHeightInPixels / textureHigh;

        ccV3F_C4B_T2F_Quad& q = quads[i];
        q.tl.texCoords = {left, top};
        q.tr.texCoords = {right, top};
        q.bl.texCoords = {left, bottom};
        q.br.texCoords = {right, bottom};

        // The quads stand side by side from x = 0 in points, so the scale used for the texture
        // side is left out.
        const float x1 = (float)(i * m_uItemWidth);
        const float x2 = (float)(i * m_uItemWidth + m_uItemWidth);
        const float y2 = (float)m_uItemHeight;
        q.bl.vertices = {x1, 0, 0};
        q.br.vertices = {x2, 0, 0};
        q.tl.vertices = {x1, y2, 0};
        q.tr.vertices = {x2, y2, 0};
        q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = c;
    }
    if (n > 0) {
        // With 3 quads in the atlas and 5 bytes of text, 2 are added. A shorter text leaves the
        // total as it is, and setString lowers m_uQuadsToDraw instead.
        const unsigned int totalQuads = m_pTextureAtlas->getTotalQuads();
        if (n > totalQuads) {
            m_pTextureAtlas->increaseTotalQuadsWith(n - totalQuads);
        }
    }
}

void CCLabelAtlas::setString(const char* label)
{
    const std::string text = label ? label : "";
    const unsigned int n = (unsigned int)text.length();
    // Room is made before anything is stored, so when the resize fails the label keeps its old
    // text and size.
    if (n > m_pTextureAtlas->getTotalQuads() && !m_pTextureAtlas->resizeCapacity(n)) {
        return;
    }
    m_sString = text;
    updateAtlasValues();
    setContentSize(CCSize((float)(n * m_uItemWidth), (float)m_uItemHeight));
    m_uQuadsToDraw = n;
}

const char* CCLabelAtlas::getString(void)
{
    return m_sString.c_str();
}

NS_CC_END
