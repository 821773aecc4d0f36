/*
 * Turns a TGA image into a textured grid: loading keeps the pixels, a counting pass finds how many
 * quads are needed, and a second pass writes one quad for each cell with a non-zero red byte. The
 * pixel array and a dictionary from cell key to quad index are the shared state: tileAt reads the
 * pixels, while setTile changes a pixel, looks up its quad and rewrites it in place. The count
 * must precede the base class setup, and the dictionary must exist before the fill, or setTile
 * finds no quads. After releaseMap both cell methods return early.
 */
#include "tilemap_parallax_nodes/CCTileMapAtlas.h"

#include <cstdio>
#include <string>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "support/image_support/TGAlib.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_BEGIN

namespace {

/** The key of a cell: "x,y" with the coordinates truncated toward zero. */
std::string cellKey(const CCPoint& position)
{
    // Two ints of at most 11 characters, a comma and the terminator take 24 bytes, so any key
    // fits. Position (3.7, 2.2) gives "3,2", the key the fill stored for cell (3, 2).
    char key[32];
    snprintf(key, sizeof(key), "%d,%d", static_cast<int>(position.x), static_cast<int>(position.y));
    return key;
}

}  // namespace

CCTileMapAtlas* CCTileMapAtlas::create(const char* tile, const char* mapFile, int tileWidth, int tileHeight)
{
    return ccCreateIfInit<CCTileMapAtlas>([&](CCTileMapAtlas* map) { return map->initWithTileFile(tile, mapFile, tileWidth, tileHeight); });
}

CCTileMapAtlas::CCTileMapAtlas()
    : m_pTGAInfo(nullptr)
    , m_nItemsToRender(0)
{
}

CCTileMapAtlas::~CCTileMapAtlas()
{
    releaseMap();
}

void CCTileMapAtlas::releaseMap()
{
    if (m_pTGAInfo)
    {
        tgaDestroy(m_pTGAInfo);
        // Clearing the pointer lets a second call, such as the destructor's, skip the freeing.
        m_pTGAInfo = nullptr;
    }
    m_pPosToAtlasIndex.reset();
}

bool CCTileMapAtlas::initWithTileFile(const char* tile, const char* mapFile, int tileWidth, int tileHeight)
{
    if (!loadTGAfile(mapFile))
    {
        return false;
    }
    // Runs between the load and the base init: it reads the loaded pixels, and its total is handed
    // on as the number of quads.
    calculateItemsToRender();
    if (tileWidth <= 0 || tileHeight <= 0)
    {
        CCLog("lantern: CCTileMapAtlas: tile size %d x %d is not positive", tileWidth, tileHeight);
        return false;
    }
    if (!CCAtlasNode::initWithTileFile(tile, static_cast<unsigned int>(tileWidth), static_cast<unsigned int>(tileHeight),
                                       static_cast<unsigned int>(m_nItemsToRender)))
    {
        return false;
    }
    // Tile numbers are placed by the tiles per row of the tile image: there must be one.
    if (m_uItemsPerRow == 0)
    {
        CCLog("lantern: CCTileMapAtlas: tile image %s is narrower than one tile (%d points)", tile, tileWidth);
        return false;
    }
    // Adopted before the fill, because updateAtlasValues records indices only when the dictionary
    // exists.
    m_pPosToAtlasIndex.adopt(this, new CCDictionary(), "CCTileMapAtlas::initWithTileFile");
    updateAtlasValues();
    // A map of 20 x 10 cells with 32 x 32 tiles measures 640 x 320.
    setContentSize(CCSize(static_cast<float>(m_pTGAInfo->width * tileWidth),
                          static_cast<float>(m_pTGAInfo->height * tileHeight)));
    return true;
}

bool CCTileMapAtlas::loadTGAfile(const char* file)
{
    CCAssertOrReturn(file != nullptr, "file must be non-nil", false);
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    // The map is kept only once it is whole: inside a script call the report below unwinds, and a
    // kept failed load would leave a map without cells.
    struct sImageTGA* info = tgaLoad(fullPath.c_str());
    if (!info || info->status != TGA_OK)
    {
        tgaDestroy(info);
        CCAssert(false, "TileMapAtlasLoadTGA : TileMapAtlas cannot load TGA file");
        return false;
    }
    // Cells are read as 3-byte records: 32-bit pixels lose their alpha, other depths are refused.
    if (info->pixelDepth == 32)
    {
        const size_t cells = static_cast<size_t>(info->width) * static_cast<size_t>(info->height);
        unsigned char* data = info->imageData;
        // Packs the pixels in place. Going forward is required: the target i * 3 never passes the
        // source i * 4, so no unread pixel is overwritten. Pixel 1, for example, moves from bytes
        // 4-6 to bytes 3-5.
        for (size_t i = 0; i < cells; i++)
        {
            data[i * 3 + 0] = data[i * 4 + 0];
            data[i * 3 + 1] = data[i * 4 + 1];
            data[i * 3 + 2] = data[i * 4 + 2];
        }
        info->pixelDepth = 24;
    }
    else if (info->pixelDepth != 24)
    {
        CCLog("lantern: CCTileMapAtlas: %s has %d bits per pixel; the map needs 24 or 32", file, info->pixelDepth);
        tgaDestroy(info);
        return false;
    }
    // The old map goes only after the new one has passed the checks above, so a failed load leaves
    // the earlier pixels in place.
    tgaDestroy(m_pTGAInfo);
    m_pTGAInfo = info;
    return true;
}

// Uses the same test as updateAtlasValues, a non-zero red byte. The two must agree, because this
// total also bounds the fill.
void CCTileMapAtlas::calculateItemsToRender()
{
    CCAssertOrReturn(m_pTGAInfo != nullptr, "tgaInfo must be non-nil");
    m_nItemsToRender = 0;
    const ccColor3B* cells = reinterpret_cast<const ccColor3B*>(m_pTGAInfo->imageData);
    const size_t count = static_cast<size_t>(m_pTGAInfo->width) * static_cast<size_t>(m_pTGAInfo->height);
    for (size_t i = 0; i < count; i++)
    {
        if (cells[i].r)
        {
            ++m_nItemsToRender;
        }
    }
}

void CCTileMapAtlas::updateAtlasValues()
{
    CCAssertOrReturn(m_pTGAInfo != nullptr, "tgaInfo must be non-nil");
    const ccColor3B* cells = reinterpret_cast<const ccColor3B*>(m_pTGAInfo->imageData);
    const int width = m_pTGAInfo->width;
    const int height = m_pTGAInfo->height;
    int total = 0;
    // Quads are numbered down each column in turn: a full 2 x 2 map gives (0,0) index 0, (0,1)
    // index 1, (1,0) index 2 and (1,1) index 3.
    for (int x = 0; x < width; x++)
    {
        for (int y = 0; y < height && total < m_nItemsToRender; y++)
        {
            // Pixels are stored row by row, although the loops walk by column.
            const ccColor3B value = cells[x + width * y];
            if (value.r != 0)
            {
                const CCPoint cell(static_cast<float>(x), static_cast<float>(y));
                updateAtlasValueAt(cell, value, static_cast<unsigned int>(total));
                if (m_pPosToAtlasIndex)
                {
                    m_pPosToAtlasIndex->setObject(CCInteger::create(total), cellKey(cell));
                }
                total++;
            }
        }
    }
}

// Writes the whole quad of one cell, both for the fill and for setTile. It divides by
// m_uItemsPerRow, which initWithTileFile has checked is not zero.
void CCTileMapAtlas::updateAtlasValueAt(const CCPoint& pos, const ccColor3B& value, unsigned int index)
{
    CCAssertOrReturn(index < m_pTextureAtlas->getCapacity(), "updateAtlasValueAt: Invalid index");
    ccV3F_C4B_T2F_Quad* quad = m_pTextureAtlas->getQuads() + index;

    const int x = static_cast<int>(pos.x);
    const int y = static_cast<int>(pos.y);
    // With 4 tiles per row, tile 10 sits in column 2 of row 2.
    const unsigned int column = value.r % m_uItemsPerRow;
    const unsigned int row = value.r / m_uItemsPerRow;

    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const float textureWide = static_cast<float>(m_pTextureAtlas->getTexture()->getPixelsWide());
    const float textureHigh = static_cast<float>(m_pTextureAtlas->getTexture()->getPixelsHigh());
    const float itemWidthInPixels = m_uItemWidth * scale;
    const float itemHeightInPixels = m_uItemHeight * scale;

    // Texture coordinates are fractions of the pixel size, hence the scaled item size. Column 2 of
    // 32-pixel tiles in a 128-pixel texture spans 0.5 to 0.75.
    const float left = column * itemWidthInPixels / textureWide;
    const float right = left + itemWidthInPixels / textureWide;
    const float top = row * itemHeightInPixels / textureHigh;
    const float bottom = top + itemHeightInPixels / textureHigh;

    quad->tl.texCoords.u = left;
    quad->tl.texCoords.v = top;
    quad->tr.texCoords.u = right;
    quad->tr.texCoords.v = top;
    quad->bl.texCoords.u = left;
    quad->bl.texCoords.v = bottom;
    quad->br.texCoords.u = right;
    quad->br.texCoords.v = bottom;

    const int w = static_cast<int>(m_uItemWidth);
    const int h = static_cast<int>(m_uItemHeight);
    // Cell (3, 2) with 32 x 32 tiles covers x 96 to 128 and y 64 to 96; y = 0 is the bottom row.
    quad->bl.vertices = {static_cast<float>(x * w), static_cast<float>(y * h), 0};
    quad->br.vertices = {static_cast<float>(x * w + w), static_cast<float>(y * h), 0};
    quad->tl.vertices = {static_cast<float>(x * w), static_cast<float>(y * h + h), 0};
    quad->tr.vertices = {static_cast<float>(x * w + w), static_cast<float>(y * h + h), 0};

    const ccColor4B color = {m_tDisplayedColor.r, m_tDisplayedColor.g, m_tDisplayedColor.b, m_uDisplayedOpacity};
    quad->tl.colors = color;
    quad->tr.colors = color;
    quad->bl.colors = color;
    quad->br.colors = color;

    // Grows the drawn count during the fill, one quad at a time; re-tiling an existing quad leaves
    // it alone.
    if (index + 1 > m_pTextureAtlas->getTotalQuads())
    {
        m_pTextureAtlas->increaseTotalQuadsWith(index + 1 - m_pTextureAtlas->getTotalQuads());
    }
}

// Reads m_pTGAInfo without a null test, so callers check it first. The untruncated values are
// compared: on a map 10 cells wide, x = 9.5 passes as cell 9, while -0.5 is refused even though it
// would truncate to 0.
bool CCTileMapAtlas::cellOnMap(const CCPoint& position)
{
    // Negative and not-a-number coordinates are off the map too.
    CCAssertOrReturn(position.x >= 0 && position.x < m_pTGAInfo->width, "Invalid position.x", false);
    CCAssertOrReturn(position.y >= 0 && position.y < m_pTGAInfo->height, "Invalid position.y", false);
    return true;
}

ccColor3B CCTileMapAtlas::tileAt(const CCPoint& position)
{
    CCAssertOrReturn(m_pTGAInfo != nullptr, "tgaInfo must not be nil", ccc3(0, 0, 0));
    if (!cellOnMap(position))
    {
        // This black has red 0, so a caller cannot tell it from an empty cell.
        return ccc3(0, 0, 0);
    }
    const ccColor3B* cells = reinterpret_cast<const ccColor3B*>(m_pTGAInfo->imageData);
    // Each coordinate is truncated before the multiplication: y = 2.5 on a 10-wide map adds 20,
    // not 25.
    const size_t index = static_cast<size_t>(position.x) + static_cast<size_t>(position.y) * m_pTGAInfo->width;
    return cells[index];
}

void CCTileMapAtlas::setTile(const ccColor3B& tile, const CCPoint& position)
{
    CCAssertOrReturn(m_pTGAInfo != nullptr, "tgaInfo must not be nil");
    CCAssertOrReturn(m_pPosToAtlasIndex != nullptr, "posToAtlasIndex must not be nil");
    if (!cellOnMap(position))
    {
        return;
    }
    // Together with the test of the old value below, this keeps the set of non-empty cells fixed,
    // so the count and the quad indices stay valid.
    CCAssertOrReturn(tile.r != 0, "R component must be non 0");

    ccColor3B* cells = reinterpret_cast<ccColor3B*>(m_pTGAInfo->imageData);
    const size_t index = static_cast<size_t>(position.x) + static_cast<size_t>(position.y) * m_pTGAInfo->width;
    // An empty cell was given no quad by the fill, so there is nothing to re-tile.
    if (cells[index].r == 0)
    {
        CCLog("lantern: Value.r must be non 0.");
        return;
    }
    cells[index] = tile;
    CCInteger* atlasIndex = dynamic_cast<CCInteger*>(m_pPosToAtlasIndex->objectForKey(cellKey(position)));
    if (atlasIndex)
    {
        updateAtlasValueAt(position, tile, static_cast<unsigned int>(atlasIndex->getValue()));
    }
}

NS_CC_END
