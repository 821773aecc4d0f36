#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTYPES_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTYPES_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Flip bits of a tile-map cell value (GID); the low 29 bits are the tile number. */
enum ccTMXTileFlags_
{
    kCCTMXTileHorizontalFlag = 0x80000000,
    kCCTMXTileVerticalFlag = 0x40000000,
    kCCTMXTileDiagonalFlag = 0x20000000,
    kCCFlipedAll = (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag | kCCTMXTileDiagonalFlag),
    kCCFlippedMask = ~(kCCFlipedAll)
};
typedef ccTMXTileFlags_ ccTMXTileFlags;

/** Map orientations. */
enum
{
    CCTMXOrientationOrtho = 0,
    CCTMXOrientationHex = 1,
    CCTMXOrientationIso = 2
};

/** How the tile data of a layer is stored. */
enum
{
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3
};

/** The record a property element belongs to. */
enum
{
    TMXPropertyNone,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile
};

/** Most cells a map or layer may have (width x height). */
static const unsigned long long kCCTMXMaxCells = 1ull << 24;

NS_CC_END

#endif
