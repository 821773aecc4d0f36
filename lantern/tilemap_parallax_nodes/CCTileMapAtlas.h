#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTILEMAPATLAS_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTILEMAPATLAS_H

#include "base_nodes/CCAtlasNode.h"

NS_CC_BEGIN

struct sImageTGA;
class CCDictionary;

/** A tile map laid out by a 24-bit TGA image: each pixel is a cell whose red value is the
 *  number of its tile in the tile image (0 = empty). One quad per non-empty cell, all drawn
 *  in one call; numbering runs column by column. */
class CCTileMapAtlas : public CCAtlasNode
{
public:
    static CCTileMapAtlas* create(const char* tile, const char* mapFile, int tileWidth, int tileHeight);

    CCTileMapAtlas();
    virtual ~CCTileMapAtlas();

    /** False when the map or the tile image cannot be loaded or does not fit. */
    bool initWithTileFile(const char* tile, const char* mapFile, int tileWidth, int tileHeight);
    /** The cell's red, green and blue bytes; red 0 means no tile. */
    ccColor3B tileAt(const CCPoint& position);
    /** Re-tiles a cell that had a tile at load. */
    void setTile(const ccColor3B& tile, const CCPoint& position);
    /** Frees the map image and the index; the quads still draw. */
    void releaseMap();

    virtual void updateAtlasValues() override;
    virtual struct sImageTGA* getTGAInfo() { return m_pTGAInfo; }
    virtual void setTGAInfo(struct sImageTGA* info) { m_pTGAInfo = info; }

private:
    bool loadTGAfile(const char* file);
    void calculateItemsToRender();
    void updateAtlasValueAt(const CCPoint& pos, const ccColor3B& value, unsigned int index);
    /** True when the cell lies on the map (reported when not). */
    bool cellOnMap(const CCPoint& position);

    struct sImageTGA* m_pTGAInfo;
    CCOwned<CCDictionary> m_pPosToAtlasIndex{this};
    int m_nItemsToRender;
};

NS_CC_END

#endif
