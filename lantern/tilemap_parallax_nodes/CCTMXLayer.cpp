/*
 * Draws one tile map layer as a sprite batch with one atlas quad per drawn cell. Four structures
 * must agree: m_pTiles holds each cell's GID with flip bits, m_pAtlasIndexArray gives the cell of
 * each quad, m_cellQuads the quad of each cell, and m_tileSprites the sprites made on request,
 * sorted by cell. Setting up fills them after initialisation. Later edits append or swap quads at
 * the end and mark the order as broken, and the next draw restores cell order. Once the map is
 * released, drawing goes on but cells can no longer be read or edited.
 */
#include "tilemap_parallax_nodes/CCTMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXXMLParser.h"

NS_CC_BEGIN

namespace {

float contentScale()
{
    return CCDirector::sharedDirector()->getContentScaleFactor();
}

CCPoint pixelsToPoints(const CCPoint& p)
{
    const float s = contentScale();
    return CCPoint(p.x / s, p.y / s);
}

// The array stores cell numbers in its pointer slots. They are plain values and must not be
// dereferenced.
uintptr_t entryAt(ccCArray* array, unsigned int i)
{
    return reinterpret_cast<uintptr_t>(array->arr[i]);
}

}  // namespace

CCTMXLayer* CCTMXLayer::create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    return ccCreateIfInit<CCTMXLayer>([&](CCTMXLayer* layer) { return layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo); });
}

CCTMXLayer::CCTMXLayer()
    : m_tLayerSize(CCSizeZero)
    , m_tCellsSize(CCSizeZero)
    , m_tMapTileSize(CCSizeZero)
    , m_pTiles(nullptr)
    , m_uLayerOrientation(CCTMXOrientationOrtho)
    , m_cOpacity(255)
    , m_uMinGID(0xFFFFFFFFu)
    , m_uMaxGID(0)
    , m_nVertexZvalue(0)
    , m_bUseAutomaticVertexZ(false)
    , m_pAtlasIndexArray(nullptr)
    , m_fContentScaleFactor(1.0f)
    , m_uTileCount(0)
    , m_bReportedPastLastTile(false)
{
}

CCTMXLayer::~CCTMXLayer()
{
    m_pTileSet.reset();
    m_pReusedTile.reset();
    m_pProperties.reset();
    if (m_pAtlasIndexArray) {
        ccCArrayFree(m_pAtlasIndexArray);
        m_pAtlasIndexArray = nullptr;
    }
    // The cells come from malloc in initWithTilesetInfo, hence free.
    free(m_pTiles);
    m_pTiles = nullptr;
}

// Each side is widened before multiplying, so 70000 x 70000 gives 4900000000 instead of wrapping
// at 32 bits.
unsigned long long CCTMXLayer::cellCount() const
{
    return static_cast<unsigned long long>(m_tCellsSize.width) * static_cast<unsigned long long>(m_tCellsSize.height);
}

bool CCTMXLayer::initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    CCAssertOrReturn(layerInfo && mapInfo, "TMXLayer: layer and map info must be given", false);
    m_tLayerSize = layerInfo->m_tLayerSize;
    // Cell numbers are worked out from m_tCellsSize and positions from m_tLayerSize. The former
    // must stay the size m_pTiles was allocated for.
    m_tCellsSize = m_tLayerSize;
    const unsigned long long cells = cellCount();

    // The layer keeps its own copy of the cells, so it never shares an array with its info.
    unsigned long long used = 0;
    const unsigned int* cellsOfInfo = layerInfo->tilesOfItsSize();
    if (layerInfo->m_pTiles && !cellsOfInfo)
    {
        CCLog("lantern: TMXLayer: layer '%s' is %g x %g, but its info holds %llu cells; it is taken as empty",
              layerInfo->m_sName.c_str(), m_tCellsSize.width, m_tCellsSize.height, layerInfo->m_uTilesCount);
    }
    if (cellsOfInfo && cells > 0)
    {
        m_pTiles = static_cast<unsigned int*>(malloc(static_cast<size_t>(cells) * sizeof(unsigned int)));
        if (!m_pTiles) {
            CCLog("lantern: TMXLayer: out of memory for the cells of layer '%s'", layerInfo->m_sName.c_str());
            return false;
        }
        memcpy(m_pTiles, cellsOfInfo, static_cast<size_t>(cells) * sizeof(unsigned int));
        for (unsigned long long i = 0; i < cells; ++i) {
            // Adds 1 for each non-zero cell, so the count also includes cells that turn out not to
            // be drawable.
            used += m_pTiles[i] != 0;
        }
    }
    // Room for the tiles the layer has: loading never regrows the atlas, and a sparse layer
    // reserves no quads for cells it does not use.
    const unsigned long long capacity = used + 1;

    CCTexture2D* texture = nullptr;
    if (tilesetInfo) {
        texture = CCTextureCache::sharedTextureCache()->addImage(tilesetInfo->m_sImageSource.c_str());
        if (!texture) {
            CCLog("lantern: TMXLayer: cannot load the tileset image '%s' of layer '%s'; the layer is empty",
                  tilesetInfo->m_sImageSource.c_str(), layerInfo->m_sName.c_str());
            // A missing image does not fail the layer: without a tileset drawsCell says no to each
            // cell, and the layer loads empty.
            tilesetInfo = nullptr;
        }
    }
    // The batch is still given a texture object when there is no tileset image, so a blank one is
    // used.
    if (!texture) {
        texture = new CCTexture2D();
        texture->autorelease();
    }
    // The capacity is the count of non-zero cells plus one, so an empty layer still asks for room
    // for one quad.
    if (!CCSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(capacity))) {
        return false;
    }

    m_sLayerName = layerInfo->m_sName;
    m_uMinGID = 0xFFFFFFFFu;
    m_uMaxGID = layerInfo->m_uMaxGID;
    m_cOpacity = layerInfo->m_cOpacity;
    setProperties(CCDictionary::createWithDictionary(layerInfo->getProperties()));
    m_fContentScaleFactor = contentScale();
    setTileSet(tilesetInfo);
    // Needs both the tileset set just above and the texture given to the batch, because the tile
    // count is worked out from the real image size.
    measureTileset();

    m_tMapTileSize = mapInfo->getTileSize();
    m_uLayerOrientation = static_cast<unsigned int>(mapInfo->getOrientation());
    // calculateLayerOffset reads the map's tile size and the orientation, so both have to be set
    // before this call.
    setPosition(pixelsToPoints(calculateLayerOffset(layerInfo->m_tOffset)));

    if (m_pAtlasIndexArray)
    {
        ccCArrayFree(m_pAtlasIndexArray);  // a second init replaces the first's
    }
    m_pAtlasIndexArray = ccCArrayNew(static_cast<unsigned int>(capacity));
    m_bQuadsUnsorted = false;
    try {
        // Starts with no cell owning a quad. A layer without cells gets an empty vector, which the
        // bounds checks elsewhere treat as having no quad.
        m_cellQuads.assign(m_pTiles ? static_cast<size_t>(cells) : 0, kNoAtlasIndex);
    } catch (const std::bad_alloc&) {
        CCLog("lantern: TMXLayer: out of memory for the cells of layer '%s'", layerInfo->m_sName.c_str());
        return false;
    }
    setContentSize(CCSize(m_tLayerSize.width * m_tMapTileSize.width / m_fContentScaleFactor,
                          m_tLayerSize.height * m_tMapTileSize.height / m_fContentScaleFactor));
    m_bUseAutomaticVertexZ = false;
    m_nVertexZvalue = 0;
    return true;
}

void CCTMXLayer::releaseMap()
{
    // The layer goes on drawing its quads as they are.
    sortQuads();
    // Swapping with an empty vector gives the memory back, which clear() would not. The sort above
    // has to come first, as it needs the arrays freed here and draw cannot sort without them.
    std::vector<unsigned int>().swap(m_cellQuads);
    free(m_pTiles);
    m_pTiles = nullptr;
    if (m_pAtlasIndexArray) {
        ccCArrayFree(m_pAtlasIndexArray);
        m_pAtlasIndexArray = nullptr;
    }
}

// ---- set-up

void CCTMXLayer::setupTiles()
{
    // Without a tileset there is nothing to draw, but the layer's properties still take effect.
    if (!m_pTileSet) {
        parseInternalProperties();
        return;
    }
    measureTileset();
    getTexture()->setAliasTexParameters();
    // Has to run before the first quad is built, because each tile takes its depth from the values
    // read here.
    parseInternalProperties();
    if (!m_pTiles || !m_pAtlasIndexArray) {
        return;
    }

    const unsigned int width = static_cast<unsigned int>(m_tCellsSize.width);
    const unsigned int height = static_cast<unsigned int>(m_tCellsSize.height);
    unsigned long long otherTileset = 0;
    unsigned long long pastLastTile = 0;
    unsigned int firstPastLastTile = 0;
    // Going row by row visits the cells in rising number, so the quads are in cell order from the
    // start and need no sort. In a layer 10 cells wide, x 3 and y 2 is cell 23.
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const size_t z = x + static_cast<size_t>(width) * y;
            const unsigned int gid = m_pTiles[z];
            if (gid == 0) {
                continue;
            }
            if ((gid & kCCFlippedMask) == 0) {
                // Flip bits alone are no tile.
                m_pTiles[z] = 0;
                continue;
            }
            if (!drawsCell(gid)) {
                // An undrawable GID below the first one belongs to another tileset; the others lie
                // past this tileset's last tile. The two are counted apart because they are
                // reported differently.
                if ((gid & kCCFlippedMask) < m_pTileSet->m_uFirstGid)
                {
                    ++otherTileset;
                }
                else if (pastLastTile++ == 0)
                {
                    // The counter was raised in the condition, so only the first such GID is kept
                    // for the log line.
                    firstPastLastTile = gid & kCCFlippedMask;
                }
                continue;
            }
            appendTileForGID(gid, CCPoint(static_cast<float>(x), static_cast<float>(y)));
            m_uMinGID = std::min(gid, m_uMinGID);
            m_uMaxGID = std::max(gid, m_uMaxGID);
        }
    }
    if (pastLastTile)
    {
        reportPastLastTile(firstPastLastTile, pastLastTile);
    }
    if (otherTileset) {
        CCLog("lantern: TMXLayer: layer '%s' has %llu cells of another tileset; they keep their GIDs but are not drawn",
              m_sLayerName.c_str(), otherTileset);
        ccAssertFailed("TMX: Only 1 tileset per layer is supported");
    }
}

void CCTMXLayer::parseInternalProperties()
{
    // The property is either the word "automatic", which gives cells a depth by their place on the
    // map, or a number used for the whole layer. Without it the depth stays 0.
    CCString* vertexz = propertyNamed("cc_vertexz");
    if (!vertexz) {
        return;
    }
    if (vertexz->m_sString == "automatic") {
        m_bUseAutomaticVertexZ = true;
        CCString* alphaFunc = propertyNamed("cc_alpha_func");
        const float alphaFuncValue = alphaFunc ? alphaFunc->floatValue() : 0.0f;
        CCGLProgram* program =
            CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        if (program) {
            setShaderProgram(program);
            const GLint location = glGetUniformLocation(program->getProgram(), kCCUniformAlphaTestValue);
            // glUniform calls act on the program in use, so it has to be made current before the
            // value is set. A layer without cc_alpha_func gets 0.
            program->use();
            program->setUniformLocationWith1f(location, alphaFuncValue);
        }
    } else {
        m_nVertexZvalue = vertexz->intValue();
    }
}

CCPoint CCTMXLayer::calculateLayerOffset(const CCPoint& offset)
{
    switch (m_uLayerOrientation) {
    case CCTMXOrientationOrtho:
        // The offset is counted in tiles, with y pointing down in the map and up in the engine,
        // hence the minus. An offset of (2, 1) with 32 x 32 tiles gives (64, -32).
        return CCPoint(offset.x * m_tMapTileSize.width, -offset.y * m_tMapTileSize.height);
    case CCTMXOrientationIso:
        // Both map axes run diagonally on screen. An offset of (2, 1) with 64 x 32 tiles gives 32
        // * (2 - 1) = 32 and 16 * (-2 - 1) = -48.
        return CCPoint(m_tMapTileSize.width / 2 * (offset.x - offset.y),
                       m_tMapTileSize.height / 2 * (-offset.x - offset.y));
    case CCTMXOrientationHex:
        CCAssert(offset.equals(CCPointZero), "offset for hexagonal map not implemented yet");
        return CCPointZero;
    default:
        return CCPointZero;
    }
}

// ---- positions

CCPoint CCTMXLayer::positionAt(const CCPoint& pos)
{
    CCPoint ret = CCPointZero;
    switch (m_uLayerOrientation) {
    case CCTMXOrientationOrtho:
        ret = positionForOrthoAt(pos);
        break;
    case CCTMXOrientationIso:
        ret = positionForIsoAt(pos);
        break;
    case CCTMXOrientationHex:
        ret = positionForHexAt(pos);
        break;
    default:
        break;
    }
    return pixelsToPoints(ret);
}

CCPoint CCTMXLayer::positionForOrthoAt(const CCPoint& pos)
{
    // Row 0 is the top row, so y is mirrored. In a layer 10 rows high with 32-pixel tiles, cell
    // (3, 0) lies at (96, 288) and row 9 at y 0.
    return CCPoint(pos.x * m_tMapTileSize.width, (m_tLayerSize.height - pos.y - 1) * m_tMapTileSize.height);
}

CCPoint CCTMXLayer::positionForIsoAt(const CCPoint& pos)
{
    // For a 10 x 10 layer with 64 x 32 tiles, cell (0, 0) lies at (288, 288) and cell (9, 9) at
    // (288, 0): the column of cells straight down the middle.
    return CCPoint(m_tMapTileSize.width / 2 * (m_tLayerSize.width + pos.x - pos.y - 1),
                   m_tMapTileSize.height / 2 * ((m_tLayerSize.height * 2 - pos.x - pos.y) - 2));
}

CCPoint CCTMXLayer::positionForHexAt(const CCPoint& pos)
{
    // Odd columns sit half a tile lower. Columns are three quarters of a tile apart, since
    // hexagons interlock: 48 pixels for a width of 64.
    const float diffY = ccSaturatingInt(pos.x) % 2 == 1 ? -m_tMapTileSize.height / 2 : 0.0f;
    return CCPoint(pos.x * m_tMapTileSize.width * 3 / 4,
                   (m_tLayerSize.height - pos.y - 1) * m_tMapTileSize.height + diffY);
}

int CCTMXLayer::vertexZForPos(const CCPoint& pos)
{
    if (!m_bUseAutomaticVertexZ) {
        return m_nVertexZvalue;
    }
    switch (m_uLayerOrientation) {
    case CCTMXOrientationIso: {
        // Cells further down the screen get a higher depth and so come in front. On a 10 x 10
        // layer cell (0, 0) gets -20 and cell (9, 9) gets -2.
        const double maxVal = std::trunc(static_cast<double>(m_tLayerSize.width + m_tLayerSize.height));
        return ccSaturatingInt(-(maxVal - (pos.x + pos.y)));
    }
    case CCTMXOrientationOrtho:
        // Depth depends on the row alone here: with 10 rows, the top row gets -10 and the bottom
        // one -1.
        return ccSaturatingInt(-(m_tLayerSize.height - pos.y));
    case CCTMXOrientationHex:
        ccAssertFailed("TMX Hexa zOrder not supported");
        return 0;
    default:
        ccAssertFailed("TMX invalid value");
        return 0;
    }
}

// ---- tile sprites

CCRect CCTMXLayer::rectInPoints(unsigned int gid, float scale)
{
    CCRect rect = m_pTileSet->rectForGID(gid);
    return CCRect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
}

// Places a sprite for a cell and applies the flip bits of gid. The sprite's texture rect must be
// set beforehand, because the diagonal case reads its content size.
void CCTMXLayer::setupTileSprite(CCSprite* sprite, const CCPoint& pos, unsigned int gid)
{
    sprite->setPosition(positionAt(pos));
    sprite->setVertexZ(static_cast<float>(vertexZForPos(pos)));
    sprite->setAnchorPoint(CCPointZero);
    sprite->setOpacity(m_cOpacity);

    // The same sprite is used for one tile after another, so flips, rotation and anchor left over
    // from the last cell have to be cleared.
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    sprite->setAnchorPoint(CCPointZero);

    // A diagonal flip swaps the tile's axes, which a sprite can only do as a quarter turn, with a
    // mirror in some cases. It turns around its centre, so the anchor moves there.
    if (gid & kCCTMXTileDiagonalFlag) {
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        const CCPoint p = positionAt(pos);
        const CCSize& size = sprite->getContentSize();
        // After the quarter turn, width and height trade places. A 32 x 48 tile gets its centre at
        // p + (24, 16), which puts its lower left corner back at p.
        sprite->setPosition(CCPoint(p.x + size.height / 2, p.y + size.width / 2));
        const unsigned int flag = gid & (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag);
        if (flag == kCCTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flag == kCCTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flag == (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag)) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        if (gid & kCCTMXTileHorizontalFlag) {
            sprite->setFlipX(true);
        }
        if (gid & kCCTMXTileVerticalFlag) {
            sprite->setFlipY(true);
        }
    }
}

CCSprite* CCTMXLayer::reusedTileWithRect(const CCRect& rect)
{
    // One sprite serves as a stencil for writing quads that have no sprite of their own. The next
    // call overwrites it, so the returned pointer must not be kept as the tile of a cell.
    if (!m_pReusedTile) {
        m_pReusedTile.adopt(this, new CCSprite(), "CCTMXLayer::reusedTileWithRect");
        m_pReusedTile->initWithTexture(getTexture(), rect, false);
        m_pReusedTile->setBatchNode(this);
    } else {
        // The sprite is detached from the batch while its rect changes, so that it works on its
        // own quad and not on one in the atlas.
        m_pReusedTile->setBatchNode(nullptr);
        m_pReusedTile->setTextureRect(rect, false, rect.size);
        m_pReusedTile->setBatchNode(this);
    }
    return m_pReusedTile;
}

// Adds the quad of a cell that already holds its GID. It leaves m_bQuadsUnsorted alone, so the
// caller must pass cells in rising order, as setupTiles does.
CCSprite* CCTMXLayer::appendTileForGID(unsigned int gid, const CCPoint& pos)
{
    const uintptr_t z = static_cast<uintptr_t>(pos.x) + static_cast<uintptr_t>(m_tCellsSize.width) * static_cast<uintptr_t>(pos.y);
    CCSprite* tile = reusedTileWithRect(rectInPoints(gid, contentScale()));
    setupTileSprite(tile, pos, gid);
    const unsigned int index = m_pAtlasIndexArray->num;
    insertQuadFromSprite(tile, index);
    // Quad and array entry must get the same index, as the array is what says which cell a quad
    // belongs to.
    ccCArrayInsertValueAtIndex(m_pAtlasIndexArray, reinterpret_cast<void*>(z), index);
    m_cellQuads[z] = index;
    return tile;
}

// Gives a quad to a cell that has none. The GID is written last, so a failed insertion changes
// neither the cell nor the index tables.
CCSprite* CCTMXLayer::insertTileForGID(unsigned int gid, const CCPoint& pos)
{
    const long long z = static_cast<long long>(pos.x) + static_cast<long long>(m_tCellsSize.width) * static_cast<long long>(pos.y);
    CCSprite* tile = reusedTileWithRect(rectInPoints(gid, contentScale()));
    setupTileSprite(tile, pos, gid);
    // At the end: the quads are put in cell order before the draw.
    const unsigned int index = m_pAtlasIndexArray->num;
    insertQuadFromSprite(tile, index);
    // If the total has not risen above index, the quad was not added.
    if (m_pobTextureAtlas->getTotalQuads() <= index) {
        return nullptr;  // the atlas could not grow: the cell stays as it was
    }
    ccCArrayInsertValueAtIndex(m_pAtlasIndexArray, reinterpret_cast<void*>(static_cast<uintptr_t>(z)), index);
    // Comparing with the entry before is enough: if the earlier ones are in order, only this one
    // can break it. Adding cell 5 after cells 3 and 7 does, adding cell 9 does not.
    if (index > 0 && entryAt(m_pAtlasIndexArray, index - 1) > static_cast<uintptr_t>(z)) {
        m_bQuadsUnsorted = true;
    }
    m_cellQuads[static_cast<size_t>(z)] = index;
    m_pTiles[z] = gid;
    return tile;
}

// Redraws a cell in the quad it already has. The number and order of quads stay the same, so no
// sort is needed afterwards.
CCSprite* CCTMXLayer::updateTileForGID(unsigned int gid, const CCPoint& pos)
{
    const long long z = static_cast<long long>(pos.x) + static_cast<long long>(m_tCellsSize.width) * static_cast<long long>(pos.y);
    CCSprite* tile = reusedTileWithRect(rectInPoints(gid, m_fContentScaleFactor));
    setupTileSprite(tile, pos, gid);
    const unsigned int index = atlasIndexForExistantZ(static_cast<unsigned int>(z));
    if (index == kNoAtlasIndex) {
        return nullptr;
    }
    // Pointing the shared sprite at the cell's quad and marking it dirty makes updateTransform
    // write the new tile over the old one.
    tile->setAtlasIndex(index);
    tile->setDirty(true);
    tile->updateTransform();
    m_pTiles[z] = gid;
    return tile;
}

// Removes a quad by moving the last one into its place, which avoids shifting the rest. With cells
// 3, 7, 9, removing index 0 leaves 9, 7. Clearing the cell's GID and dropping its sprite is left
// to the caller.
void CCTMXLayer::removeQuadAt(unsigned int index)
{
    ccCArray* array = m_pAtlasIndexArray;
    const unsigned int last = array->num - 1;
    const uintptr_t cell = entryAt(array, index);
    if (cell < m_cellQuads.size()) {
        m_cellQuads[cell] = kNoAtlasIndex;
    }
    if (index != last) {
        const uintptr_t moved = entryAt(array, last);
        // The last quad must be copied before it is cut off below, and its cell, its array entry
        // and its sprite have to follow it to the new index.
        m_pobTextureAtlas->updateQuad(&m_pobTextureAtlas->getQuads()[last], index);
        array->arr[index] = array->arr[last];
        if (moved < m_cellQuads.size()) {
            m_cellQuads[moved] = index;
        }
        if (CCSprite* sprite = tileSpriteAt(static_cast<unsigned int>(moved))) {
            sprite->setAtlasIndex(index);
        }
        m_bQuadsUnsorted = true;
    }
    // Quad and array entry are both taken from the end, which keeps the two at equal length.
    m_pobTextureAtlas->removeQuadAtIndex(last);
    ccCArrayRemoveValueAtIndex(array, last);
}

void CCTMXLayer::sortQuads()
{
    if (!m_bQuadsUnsorted || !m_pAtlasIndexArray) {
        return;
    }
    m_bQuadsUnsorted = false;
    ccCArray* array = m_pAtlasIndexArray;
    const unsigned int n = array->num;
    // With fewer quads than entries, the copy below would read past the atlas, so the order is
    // left as it is.
    if (n > m_pobTextureAtlas->getTotalQuads()) {
        return;
    }
    // Where each quad of the cell order is now: read off the cells when they are not many more
    // than the quads, sorted otherwise.
    std::vector<unsigned int> from;
    from.reserve(n);
    // Scanning costs a step per cell, sorting depends on the quads alone. With 10000 cells the
    // scan is used from 625 quads upwards.
    if (m_cellQuads.size() / 16 <= n) {
        for (unsigned int quad : m_cellQuads) {
            if (quad != kNoAtlasIndex) {
                from.push_back(quad);
            }
        }
    }
    // Reached when the scan was skipped or did not find each quad exactly once in number. The
    // quads are then ordered by the cell numbers in the array.
    if (from.size() != n) {
        from.clear();
        for (unsigned int i = 0; i < n; ++i) {
            from.push_back(i);
        }
        std::sort(from.begin(), from.end(),
                  [array](unsigned int a, unsigned int b) { return entryAt(array, a) < entryAt(array, b); });
    }
    ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
    // The new order is built in copies, because writing in place would overwrite quads still to be
    // read. For cells 9, 7, 3 the source indexes are 2, 1, 0.
    std::vector<ccV3F_C4B_T2F_Quad> sorted(n);
    std::vector<void*> cells(n);
    for (unsigned int i = 0; i < n; ++i) {
        sorted[i] = quads[from[i]];
        cells[i] = array->arr[from[i]];
    }
    std::copy(sorted.begin(), sorted.end(), quads);
    for (unsigned int i = 0; i < n; ++i) {
        array->arr[i] = cells[i];
        const uintptr_t cell = entryAt(array, i);
        if (cell < m_cellQuads.size()) {
            m_cellQuads[cell] = i;
        }
    }
    // Sprites must learn their new index before the descendants are sorted below, since that sort
    // compares exactly those indexes.
    for (const TileSprite& t : m_tileSprites) {
        if (t.cell < m_cellQuads.size() && m_cellQuads[t.cell] != kNoAtlasIndex) {
            t.sprite->setAtlasIndex(m_cellQuads[t.cell]);
        }
    }
    // The batch keeps its descendants by atlas index.
    ccArray* descendants = m_pobDescendants->data;
    std::stable_sort(descendants->arr, descendants->arr + descendants->num, [](CCObject* a, CCObject* b) {
        return static_cast<CCSprite*>(a)->getAtlasIndex() < static_cast<CCSprite*>(b)->getAtlasIndex();
    });
}

// Lets go of a tile's sprite. quadTaken tells whether removeQuadAt has already run for its cell;
// if not, the base class still removes the quad itself.
void CCTMXLayer::dropTileSprite(CCSprite* sprite, unsigned int cell, bool quadTaken, bool cleanup)
{
    forgetTileSprite(sprite, cell);
    if (quadTaken) {
        // Its quad is gone already: the batch only lets go of the sprite.
        m_pobDescendants->removeObject(sprite);
        // The old index may by now belong to the tile that was moved into the gap, so the sprite
        // must not keep it.
        sprite->setAtlasIndex(CCSpriteIndexNotInitialized);
    }
    CCSpriteBatchNode::removeChild(sprite, cleanup);
}

void CCTMXLayer::draw()
{
    // Sorting waits until the draw, so many edits in one frame cost a single sort. The order
    // matters because overlapping tiles are painted in quad order.
    sortQuads();
    CCSpriteBatchNode::draw();
}

size_t CCTMXLayer::firstTileSpriteFrom(unsigned int z) const
{
    // Binary search, which relies on the list being sorted by cell. With cells 4, 9, 12 it gives 1
    // for z 9, 2 for z 10 and 3, the size, for z 20.
    return static_cast<size_t>(std::partition_point(m_tileSprites.begin(), m_tileSprites.end(),
                                                    [z](const TileSprite& t) { return t.cell < z; })
                               - m_tileSprites.begin());
}

CCSprite* CCTMXLayer::tileSpriteAt(unsigned int z)
{
    const size_t i = firstTileSpriteFrom(z);
    return i < m_tileSprites.size() && m_tileSprites[i].cell == z ? m_tileSprites[i].sprite : nullptr;
}

void CCTMXLayer::forgetTileSprite(CCSprite* sprite, unsigned int z)
{
    size_t i = firstTileSpriteFrom(z);
    if (i >= m_tileSprites.size() || m_tileSprites[i].sprite != sprite)
    {
        // Not where its cell says (a released map, a changed tag): looked for by the sprite.
        i = static_cast<size_t>(std::find_if(m_tileSprites.begin(), m_tileSprites.end(),
                                             [sprite](const TileSprite& t) { return t.sprite == sprite; })
                                - m_tileSprites.begin());
    }
    if (i < m_tileSprites.size())
    {
        m_tileSprites.erase(m_tileSprites.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

unsigned int CCTMXLayer::atlasIndexForExistantZ(unsigned int z)
{
    // A cell outside the table counts as having no quad. Callers must test for kNoAtlasIndex, as
    // the value is returned even after the failed assertion.
    const unsigned int index = z < m_cellQuads.size() ? m_cellQuads[z] : kNoAtlasIndex;
    if (index == kNoAtlasIndex) {
        ccAssertFailed("TMX atlas index not found. Shall not happen");
    }
    return index;
}

// ---- cells

long long CCTMXLayer::cellIndex(const CCPoint& pos)
{
    // The test is written as a negated range so that NaN coordinates are refused too. Fractions
    // are cut off: (3.7, 2.2) in a layer 10 wide is cell 23.
    if (!(pos.x >= 0 && pos.x < m_tCellsSize.width && pos.y >= 0 && pos.y < m_tCellsSize.height)) {
        ccAssertFailed("TMXLayer: invalid position");
        return -1;
    }
    if (!m_pAtlasIndexArray) {
        ccAssertFailed("TMXLayer: the tiles map has been released");
        return -1;
    }
    return static_cast<long long>(pos.x) + static_cast<long long>(m_tCellsSize.width) * static_cast<long long>(pos.y);
}

bool CCTMXLayer::refuseEdit(const char* operation)
{
    // The return value reads backwards at first: false means the edit may go ahead.
    if (m_pTileSet && m_pTiles) {
        return false;
    }
    CCLog("lantern: TMXLayer: %s refused: layer '%s' has no tileset or no cells", operation, m_sLayerName.c_str());
    return true;
}

bool CCTMXLayer::drawsCell(unsigned int cell) const
{
    // The lower bound is tested before the subtraction, which would wrap otherwise. With first GID
    // 10 and 20 tiles, 10 to 29 are drawn, while 5 and 30 are not. Flip bits are masked off first.
    const unsigned int number = cell & kCCFlippedMask;
    return number != 0 && m_pTileSet && number >= m_pTileSet->m_uFirstGid
           && number - m_pTileSet->m_uFirstGid < m_uTileCount;
}

void CCTMXLayer::measureTileset()
{
    // Without a tileset or texture the count stays 0, which makes drawsCell answer false for each
    // cell.
    m_uTileCount = 0;
    if (m_pTileSet && getTexture())
    {
        // The size of the image actually loaded replaces the one in the tileset, so tiles are
        // counted against the real texture.
        m_pTileSet->m_tImageSize = getTexture()->getContentSizeInPixels();
        m_uTileCount = m_pTileSet->tileCountIn(m_pTileSet->m_tImageSize);
    }
}

void CCTMXLayer::reportPastLastTile(unsigned int gid, unsigned long long cells)
{
    // Reported once per layer, so that repeated edits do not flood the log.
    if (m_bReportedPastLastTile)
    {
        return;
    }
    m_bReportedPastLastTile = true;
    CCLog("lantern: TMXLayer: layer '%s' has GID %u past the last of the %llu tiles of its tileset (first GID %u), "
          "in %llu cell%s; such cells keep their GIDs but are not drawn",
          m_sLayerName.c_str(), gid, m_uTileCount, m_pTileSet->m_uFirstGid, cells, cells == 1 ? "" : "s");
}

unsigned int CCTMXLayer::tileGIDAt(const CCPoint& pos)
{
    return tileGIDAt(pos, nullptr);
}

unsigned int CCTMXLayer::tileGIDAt(const CCPoint& pos, ccTMXTileFlags* flags)
{
    const long long z = cellIndex(pos);
    // A refused position reads as GID 0 without flags, the same as an empty cell.
    const unsigned int raw = z >= 0 && m_pTiles ? m_pTiles[z] : 0;
    if (flags) {
        *flags = static_cast<ccTMXTileFlags>(raw & kCCFlipedAll);
    }
    return raw & kCCFlippedMask;
}

CCSprite* CCTMXLayer::tileAt(const CCPoint& pos)
{
    const long long z = cellIndex(pos);
    if (z < 0 || !m_pTiles) {
        return nullptr;
    }
    const unsigned int gid = m_pTiles[z] & kCCFlippedMask;
    if (gid == 0) {
        return nullptr;
    }
    // A GID that is kept but not drawn has no quad, so it has no sprite to hand out either.
    if (refuseEdit("tileAt") || !drawsCell(gid)) {
        return nullptr;
    }
    // A second call for the same cell returns the sprite made by the first, so a quad does not get
    // two sprites.
    CCSprite* tile = tileSpriteAt(static_cast<unsigned int>(z));
    if (tile) {
        return tile;
    }
    const unsigned int index = atlasIndexForExistantZ(static_cast<unsigned int>(z));
    if (index == kNoAtlasIndex) {
        return nullptr;
    }
    CCScopedRef<CCSprite> made = ccScopedIfInit<CCSprite>(
        [&](CCSprite* p) { return p->initWithTexture(getTexture(), rectInPoints(gid, contentScale())); });
    if (!made)
        return nullptr;
    tile = made.get();
    tile->setBatchNode(this);
    // The sprite shows the cell as it is drawn, flips included.
    setupTileSprite(tile, pos, m_pTiles[z]);
    // The quad is already in the atlas, so the sprite is attached to it instead of adding another.
    // The cell number goes along as the tag.
    addSpriteWithoutQuad(tile, index, static_cast<int>(z));
    if (tile->getParent() == this)
    {
        // Listed only as a child: a refused addChild leaves it out of the list too.
        const unsigned int cell = static_cast<unsigned int>(z);
        m_tileSprites.insert(m_tileSprites.begin() + static_cast<std::ptrdiff_t>(firstTileSpriteFrom(cell)),
                             TileSprite{cell, tile});
    }
    return tile;
}

void CCTMXLayer::setTileGID(unsigned int gid, const CCPoint& pos)
{
    setTileGID(gid, pos, static_cast<ccTMXTileFlags>(0));
}

void CCTMXLayer::setTileGID(unsigned int gid, const CCPoint& pos, ccTMXTileFlags flags)
{
    const long long z = cellIndex(pos);
    if (z < 0 || refuseEdit("setTileGID")) {
        return;
    }
    CCAssertOrReturn(gid == 0 || gid >= m_pTileSet->m_uFirstGid, "TMXLayer: invalid gid");
    if ((gid & kCCFlippedMask) == 0) {
        // Flip bits alone are no tile.
        removeTileAt(pos);
        return;
    }
    ccTMXTileFlags currentFlags;
    const unsigned int currentGID = tileGIDAt(pos, &currentFlags);
    // Setting the same tile with the same flips again changes nothing, and no quad is touched.
    if (currentGID == gid && currentFlags == flags) {
        return;
    }
    const unsigned int combined = gid | flags;
    if (!drawsCell(combined))
    {
        // Past the tileset's last tile: kept, never drawn.
        reportPastLastTile(combined & kCCFlippedMask, 1);
        // A cell that was drawn loses its quad and sprite before the new GID is stored. The order
        // counts, as removeTileAt writes 0 into the cell.
        if (drawsCell(m_pTiles[z]))
        {
            removeTileAt(pos);
        }
        m_pTiles[z] = combined;
        return;
    }
    // Covers empty cells as well as those with a GID that is kept but not drawn: neither has a
    // quad yet.
    if (!drawsCell(m_pTiles[z])) {
        insertTileForGID(combined, pos);
        return;
    }
    CCSprite* sprite = tileSpriteAt(static_cast<unsigned int>(z));
    // When the cell has its own sprite, the change must go through it, or its next update would
    // write the old tile back. The rect is set before the set-up, which reads the size.
    if (sprite) {
        const CCRect rect = rectInPoints(combined, contentScale());
        sprite->setTextureRect(rect, false, rect.size);
        setupTileSprite(sprite, pos, combined);
        m_pTiles[z] = combined;
    } else {
        updateTileForGID(combined, pos);
    }
}

void CCTMXLayer::removeTileAt(const CCPoint& pos)
{
    const long long z = cellIndex(pos);
    // An empty cell ends the call before refuseEdit, so removing nothing is not logged.
    if (z < 0 || !m_pTiles || (m_pTiles[z] & kCCFlippedMask) == 0 || refuseEdit("removeTileAt")) {
        return;
    }
    // Such a cell has no quad, so clearing its GID is all there is to do.
    if (!drawsCell(m_pTiles[z])) {
        m_pTiles[z] = 0;
        return;
    }
    const unsigned int index = atlasIndexForExistantZ(static_cast<unsigned int>(z));
    if (index == kNoAtlasIndex) {
        return;
    }
    m_pTiles[z] = 0;
    CCSprite* sprite = tileSpriteAt(static_cast<unsigned int>(z));
    // The quad goes first and dropTileSprite is told so; otherwise the base class would remove a
    // quad at the sprite's index as well.
    removeQuadAt(index);
    if (sprite) {
        dropTileSprite(sprite, static_cast<unsigned int>(z), true, true);
    }
}

CCString* CCTMXLayer::propertyNamed(const char* propertyName)
{
    if (!m_pProperties || !propertyName) {
        return nullptr;
    }
    // A property whose value is not a string comes back as null, like one that is not there.
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(propertyName)));
}

// ---- children

void CCTMXLayer::addChild(CCNode* child, int zOrder, int tag)
{
    CC_UNUSED_PARAM(child);
    CC_UNUSED_PARAM(zOrder);
    CC_UNUSED_PARAM(tag);
    ccAssertFailed("addChild: is not supported on CCTMXLayer. Instead use setTileGID:at:/tileAt:");
}

void CCTMXLayer::removeChild(CCNode* child, bool cleanup)
{
    if (!child) {
        return;
    }
    CCAssertOrReturn(m_pChildren && m_pChildren->containsObject(child), "Tile does not belong to TMXLayer");
    CCAssertOrReturn(m_pAtlasIndexArray && m_pTiles, "TMXLayer: the tiles map has been released");
    CCSprite* sprite = static_cast<CCSprite*>(child);
    const unsigned int index = sprite->getAtlasIndex();
    unsigned int cell = static_cast<unsigned int>(sprite->getTag());
    // An index beyond the array means the sprite has no quad in this layer, and then only the
    // sprite itself is dropped.
    const bool listed = index < m_pAtlasIndexArray->num;
    if (listed) {
        // The array is preferred to the tag for finding the cell, because a caller can change a
        // sprite's tag.
        cell = static_cast<unsigned int>(entryAt(m_pAtlasIndexArray, index));
        m_pTiles[cell] = 0;
        removeQuadAt(index);
    }
    dropTileSprite(sprite, cell, listed, cleanup);
}

void CCTMXLayer::removeAllChildrenWithCleanup(bool cleanup)
{
    // Only cells for which tileAt made a sprite are children, so the other tiles stay on screen.
    while (m_pChildren && m_pChildren->count() > 0) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->lastObject());
        if (m_pAtlasIndexArray && m_pTiles) {
            removeChild(child, cleanup);
        } else {
            // After releaseMap removeChild refuses, and this loop would not end. The sprite is
            // therefore taken off the list and handed to the base class directly.
            forgetTileSprite(static_cast<CCSprite*>(child), static_cast<unsigned int>(child->getTag()));
            CCSpriteBatchNode::removeChild(child, cleanup);
        }
    }
}

NS_CC_END
