#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXLAYERINFO_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXLAYERINFO_H

#include "base_nodes/CCOwned.h"
#include <string>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "tilemap_parallax_nodes/CCTMXTypes.h"

NS_CC_BEGIN

/** One tile layer of a parsed map: its size, its cells and its properties. */
class CCTMXLayerInfo : public CCObject
{
public:
    CCTMXLayerInfo();
    virtual ~CCTMXLayerInfo();

    CC_SYNTHESIZE_OWNED(CCDictionary*, m_pProperties, Properties);

public:
    std::string m_sName;
    CCSize m_tLayerSize;
    /** width x height GIDs, row by row from the top; malloc'ed; null when the layer's data
     *  was missing or could not be decoded. */
    unsigned int* m_pTiles;
    /** How many GIDs m_pTiles holds; set with it. */
    unsigned long long m_uTilesCount;
    bool m_bVisible;
    unsigned char m_cOpacity;
    /** The info frees m_pTiles when true; cleared when a tile layer takes the array. */
    bool m_bOwnTiles;
    unsigned int m_uMinGID;
    unsigned int m_uMaxGID;
    /** The layer's x and y attributes, in tiles. */
    CCPoint m_tOffset;

    /** m_pTiles while it holds m_tLayerSize's cells; null without cells or when the size was
     *  changed after the cells were read. */
    const unsigned int* tilesOfItsSize() const;
};

NS_CC_END

#endif
