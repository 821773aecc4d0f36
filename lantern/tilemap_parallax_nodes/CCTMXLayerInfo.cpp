/*
 * Frees the layer's cell array on destruction only while m_bOwnTiles is set, and hands it out
 * through tilesOfItsSize only while its count fits the layer size.
 */
#include "tilemap_parallax_nodes/CCTMXLayerInfo.h"

#include <cstdlib>

NS_CC_BEGIN

CCTMXLayerInfo::CCTMXLayerInfo()
    : m_tLayerSize(CCSizeZero)
    , m_pTiles(nullptr)
    , m_uTilesCount(0)
    , m_bVisible(true)
    , m_cOpacity(255)
    , m_bOwnTiles(true)
    , m_uMinGID(100000)
    , m_uMaxGID(0)
    , m_tOffset(CCPointZero)
{
    m_pProperties.adopt(this, new CCDictionary(), "CCTMXLayerInfo");
}

CCTMXLayerInfo::~CCTMXLayerInfo()
{
    m_pProperties.reset();
    if (m_bOwnTiles && m_pTiles) {
        free(m_pTiles);
        m_pTiles = nullptr;
    }
}

const unsigned int* CCTMXLayerInfo::tilesOfItsSize() const
{
    // Multiplying as integers keeps the count exact; a float product could round above 2^24.
    const unsigned long long cells =
        static_cast<unsigned long long>(m_tLayerSize.width) * static_cast<unsigned long long>(m_tLayerSize.height);
    // 100 cells read for 10 x 10 give null once the size becomes 10 x 12, since 120 differs from
    // 100.
    return m_pTiles && cells == m_uTilesCount ? m_pTiles : nullptr;
}

NS_CC_END
