#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"

#include <cmath>

NS_CC_BEGIN

CCTMXTilesetInfo::CCTMXTilesetInfo()
    : m_uFirstGid(0), m_tTileSize(CCSizeZero), m_uSpacing(0), m_uMargin(0), m_tImageSize(CCSizeZero)
{
}

CCTMXTilesetInfo::~CCTMXTilesetInfo()
{
}

namespace {

// Whole tiles along one side of the image: 0 for a zero tile side, a negative or a non-finite count.
unsigned int tilesAlong(float imageSide, float tileSide, unsigned int margin, unsigned int spacing)
{
    const float usable = imageSide - static_cast<float>(margin * 2) + static_cast<float>(spacing);
    const float count = usable / (tileSide + static_cast<float>(spacing));
    return std::isfinite(count) && count >= 1.0f && count < 4294967296.0f ? static_cast<unsigned int>(count) : 0;
}

}  // namespace

unsigned long long CCTMXTilesetInfo::tileCountIn(const CCSize& imageSize) const
{
    if (!(m_tTileSize.width > 0 && m_tTileSize.height > 0))
    {
        return 0;
    }
    return static_cast<unsigned long long>(tilesAlong(imageSize.width, m_tTileSize.width, m_uMargin, m_uSpacing))
           * tilesAlong(imageSize.height, m_tTileSize.height, m_uMargin, m_uSpacing);
}

CCRect CCTMXTilesetInfo::rectForGID(unsigned int gid)
{
    CCRect rect;
    rect.size = m_tTileSize;
    gid &= kCCFlippedMask;
    gid = gid - m_uFirstGid;
    // A zero tile width, a negative or a non-finite count all mean: one row of tiles.
    const unsigned int max_x = tilesAlong(m_tImageSize.width, m_tTileSize.width, m_uMargin, m_uSpacing);
    if (max_x) {
        rect.origin.x = static_cast<float>(gid % max_x) * (m_tTileSize.width + m_uSpacing) + m_uMargin;
        rect.origin.y = static_cast<float>(gid / max_x) * (m_tTileSize.height + m_uSpacing) + m_uMargin;
    } else {
        rect.origin.x = static_cast<float>(gid) * (m_tTileSize.width + m_uSpacing) + m_uMargin;
        rect.origin.y = m_uMargin;
    }
    return rect;
}

NS_CC_END
