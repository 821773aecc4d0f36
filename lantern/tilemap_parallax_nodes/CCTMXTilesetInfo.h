#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTILESETINFO_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTILESETINFO_H

#include <string>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "tilemap_parallax_nodes/CCTMXTypes.h"

NS_CC_BEGIN

/** One tileset of a tile map: where its tiles lie in its image. */
class CCTMXTilesetInfo : public CCObject
{
public:
    std::string m_sName;
    unsigned int m_uFirstGid;
    CCSize m_tTileSize;
    unsigned int m_uSpacing;
    unsigned int m_uMargin;
    std::string m_sImageSource;
    /** Set from the texture by the tile layer before any rectangle is asked for. */
    CCSize m_tImageSize;

    CCTMXTilesetInfo();
    virtual ~CCTMXTilesetInfo();

    /** The tile's rectangle in the tileset image, in pixels; flip bits are ignored. */
    CCRect rectForGID(unsigned int gid);
    /** How many whole tiles an image of the size holds, in the rows and columns rectForGID
     *  counts: the GIDs from the first GID on that lie inside it. */
    unsigned long long tileCountIn(const CCSize& imageSize) const;
};

NS_CC_END

#endif
