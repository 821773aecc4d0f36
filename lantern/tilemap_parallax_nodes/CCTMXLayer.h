#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXLAYER_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXLAYER_H

#include "base_nodes/CCOwned.h"
#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "support/data_support/ccCArray.h"
#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"
#include "tilemap_parallax_nodes/CCTMXTypes.h"

NS_CC_BEGIN

class CCSprite;
class CCTMXLayerInfo;
class CCTMXMapInfo;

/**
 * One tile layer drawn from one tileset: a sprite batch whose atlas holds one quad per
 * non-empty cell, drawn in ascending cell order. Sprites exist only for the cells asked for
 * through tileAt. Tile coordinates count from the top-left cell, y downwards.
 *
 * An edit costs the same however many tiles the layer has: a new tile's quad is appended and a
 * removed one's place taken by the last quad, and the quads are put back in cell order once,
 * before the layer is drawn (or its cells released). Until then the atlas index of a tile
 * sprite is where its quad is, not its rank.
 *
 * A layer without a tileset (none chosen, or its image could not be loaded) is an empty layer:
 * it keeps its name, size and properties, reads its cells, draws nothing and refuses edits.
 */
class CCTMXLayer : public CCSpriteBatchNode
{
public:
    static CCTMXLayer* create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCTMXLayer();
    virtual ~CCTMXLayer();

    bool initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    /** Builds the quads of the loaded cells; called once after creation. */
    void setupTiles();
    /** Frees the cells; the layer still draws, but tiles can no longer be read or changed. */
    void releaseMap();

    CCSprite* tileAt(const CCPoint& tileCoordinate);
    unsigned int tileGIDAt(const CCPoint& tileCoordinate);
    unsigned int tileGIDAt(const CCPoint& tileCoordinate, ccTMXTileFlags* flags);
    void setTileGID(unsigned int gid, const CCPoint& tileCoordinate);
    void setTileGID(unsigned int gid, const CCPoint& tileCoordinate, ccTMXTileFlags flags);
    void removeTileAt(const CCPoint& tileCoordinate);
    CCPoint positionAt(const CCPoint& tileCoordinate);
    CCString* propertyNamed(const char* propertyName);

    /** Puts the quads in cell order, then draws them. */
    virtual void draw() override;

    /** Refused: tiles come from setTileGID and tileAt. */
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    using CCSpriteBatchNode::addChild;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    using CCSpriteBatchNode::removeChild;
    /** Removes every tile sprite as removeChild does; the other quads stay. */
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;

    const char* getLayerName() { return m_sLayerName.c_str(); }
    void setLayerName(const char* layerName) { m_sLayerName = layerName ? layerName : ""; }

    virtual const CCSize& getLayerSize() { return m_tLayerSize; }
    virtual void setLayerSize(const CCSize& size) { m_tLayerSize = size; }
    virtual const CCSize& getMapTileSize() { return m_tMapTileSize; }
    virtual void setMapTileSize(const CCSize& size) { m_tMapTileSize = size; }
    virtual unsigned int* getTiles() { return m_pTiles; }
    virtual void setTiles(unsigned int* tiles) { m_pTiles = tiles; }
    CC_SYNTHESIZE_OWNED(CCTMXTilesetInfo*, m_pTileSet, TileSet);

public:
    virtual unsigned int getLayerOrientation() { return m_uLayerOrientation; }
    virtual void setLayerOrientation(unsigned int orientation) { m_uLayerOrientation = orientation; }
    CC_SYNTHESIZE_OWNED(CCDictionary*, m_pProperties, Properties);

private:
    CCPoint calculateLayerOffset(const CCPoint& offset);
    void parseInternalProperties();
    CCPoint positionForOrthoAt(const CCPoint& pos);
    CCPoint positionForIsoAt(const CCPoint& pos);
    CCPoint positionForHexAt(const CCPoint& pos);
    int vertexZForPos(const CCPoint& pos);
    void setupTileSprite(CCSprite* sprite, const CCPoint& pos, unsigned int gid);
    CCSprite* reusedTileWithRect(const CCRect& rect);
    CCSprite* appendTileForGID(unsigned int gid, const CCPoint& pos);
    CCSprite* insertTileForGID(unsigned int gid, const CCPoint& pos);
    CCSprite* updateTileForGID(unsigned int gid, const CCPoint& pos);
    /** Position of an existing cell's quad, or kNoAtlasIndex (reported). */
    unsigned int atlasIndexForExistantZ(unsigned int z);
    /** Takes the quad at `index` out, the last quad moving into its place. */
    void removeQuadAt(unsigned int index);
    /** Puts the quads, the atlas index array and the tile sprites' atlas indexes in cell order. */
    void sortQuads();
    /** Removes a tile sprite of the cell; `quadTaken`: its quad is out of the atlas already. */
    void dropTileSprite(CCSprite* sprite, unsigned int cell, bool quadTaken, bool cleanup);
    /** Checks the coordinate and that the cells are still held; the cell index, or -1. */
    long long cellIndex(const CCPoint& pos);
    bool refuseEdit(const char* operation);
    /** Whether a cell value has a quad: a tile of this layer's tileset. A GID of another
     *  tileset, or past the last tile of this one, stays in the cells, readable, but is not
     *  drawn. */
    bool drawsCell(unsigned int cell) const;
    /** The tileset's image size and tile count from the layer's texture. */
    void measureTileset();
    /** Logs, once per layer, cells whose GID lies past the tileset's last tile. */
    void reportPastLastTile(unsigned int gid, unsigned long long cells);
    /** The sprite tileAt made for a cell, or null. */
    CCSprite* tileSpriteAt(unsigned int z);
    /** Drops a tile sprite from m_tileSprites; its cell is where to look first. */
    void forgetTileSprite(CCSprite* sprite, unsigned int z);
    /** The first entry of m_tileSprites whose cell is not below z. */
    size_t firstTileSpriteFrom(unsigned int z) const;
    CCRect rectInPoints(unsigned int gid, float scale);
    unsigned long long cellCount() const;

    static constexpr unsigned int kNoAtlasIndex = 0xFFFFFFFFu;

    CCSize m_tLayerSize;
    /** The size the cells were made for: cells are found by it, whatever setLayerSize sets. */
    CCSize m_tCellsSize;
    CCSize m_tMapTileSize;
    unsigned int* m_pTiles;
    unsigned int m_uLayerOrientation;
    std::string m_sLayerName;
    unsigned char m_cOpacity;
    unsigned int m_uMinGID;
    unsigned int m_uMaxGID;
    int m_nVertexZvalue;
    bool m_bUseAutomaticVertexZ;
    CCOwned<CCSprite> m_pReusedTile{this};
    /** The cell of each quad, by atlas index. */
    ccCArray* m_pAtlasIndexArray;
    /** The atlas index of each cell's quad (kNoAtlasIndex: none); empty without cells. */
    std::vector<unsigned int> m_cellQuads;
    /** The quads are not in cell order. */
    bool m_bQuadsUnsorted = false;
    float m_fContentScaleFactor;
    /** Tiles of the tileset's image, fixed when the layer is made: a GID past them has no quad. */
    unsigned long long m_uTileCount;
    bool m_bReportedPastLastTile;

    struct TileSprite
    {
        unsigned int cell;
        CCSprite* sprite;  // back-pointer: cleared by removeChild and removeTileAt (a child of the layer)
    };
    /** The tile sprites (children) by ascending cell: a cell's sprite is found without a walk
     *  of the children. */
    std::vector<TileSprite> m_tileSprites;
};

NS_CC_END

#endif
