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

CCRect CCTMXTilesetInfo::rectForGID(unsigned int gid)
{
    CCRect rect;
    rect.size = m_tTileSize;
    gid &= kCCFlippedMask;
    gid = gid - m_uFirstGid;
    const float usable = m_tImageSize.width - static_cast<float>(m_uMargin * 2) + static_cast<float>(m_uSpacing);
    const float columns = usable / (m_tTileSize.width + static_cast<float>(m_uSpacing));
    // A zero tile width, a negative or a non-finite count all mean: one row of tiles.
    unsigned int max_x = 0;
    if (std::isfinite(columns) && columns >= 1.0f && columns < 4294967296.0f) {
        max_x = static_cast<unsigned int>(columns);
    }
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
