/*
 * Builds a mesh of separate tiles with four vertices each, so one tile can move without pulling
 * its neighbours along. calculateVertexPoints fills positions and texture coordinates, then the
 * indices, and keeps the flat mesh as the original. originalTile reads that original, while tile
 * and setTile work on the drawn quads.
 */
#include "effects/CCTiledGrid3D.h"

#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

CCTiledGrid3D::CCTiledGrid3D() : GridMesh<ccQuad3>(0, "CCTiledGrid3D", "tile")
{
}

CCTiledGrid3D::~CCTiledGrid3D()
{
}

CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize)
{
    return ccCreateIfInit<CCTiledGrid3D>([&](CCTiledGrid3D* p) { return p->initWithSize(gridSize); });
}

bool CCTiledGrid3D::fitsGridSize(const CCSize& gridSize)
{
    // Four vertices a tile make 16,384 * 4 = 65,536, so the last index is 65,535, the largest a
    // GLushort holds.
    return isWholeSize(gridSize) && gridSize.width * gridSize.height <= 16384.0f;
}

bool CCTiledGrid3D::acceptsGridSize(const CCSize& gridSize) const
{
    return fitsGridSize(gridSize);
}

void CCTiledGrid3D::calculateVertexPoints()
{
    freeBuffers();
    if (!m_pTexture)
    {
        return;
    }
    const unsigned int W = static_cast<unsigned int>(m_sGridSize.width);
    const unsigned int H = static_cast<unsigned int>(m_sGridSize.height);
    // Eight texture floats a tile: u and v for each of four corners.
    if (!allocateBuffers(8))
    {
        CCLog("CCTiledGrid3D: not enough memory for %u x %u tiles", W, H);
        return;
    }
    const size_t n = elementCount();

    const float width = static_cast<float>(m_pTexture->getPixelsWide());
    const float height = static_cast<float>(m_pTexture->getPixelsHigh());
    const float imageH = m_pTexture->getContentSizeInPixels().height;
    // k keeps pace with x * H + y, the tile's number: with H = 3, tile (2, 1) is number 7.
    size_t k = 0;
    for (unsigned int x = 0; x < W; ++x)
    {
        for (unsigned int y = 0; y < H; ++y, ++k)
        {
            const float x1 = x * m_obStep.x;
            const float x2 = x1 + m_obStep.x;
            const float y1 = y * m_obStep.y;
            const float y2 = y1 + m_obStep.y;
            // The corners run (x1, y1), (x2, y1), (x1, y2), (x2, y2); tex below must keep the same
            // order.
            m_pVertices[k] = ccQuad3{{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
            // When flipped, v counts down from the image height: 320 in a 512 high texture gives
            // 0.625 at y1 = 0.
            const float v1 = (m_bIsTextureFlipped ? imageH - y1 : y1) / height;
            const float v2 = (m_bIsTextureFlipped ? imageH - y2 : y2) / height;
            const GLfloat tex[8] = {x1 / width, v1, x2 / width, v1, x1 / width, v2, x2 / width, v2};
            memcpy(&m_pTexCoordinates[k * 8], tex, sizeof(tex));
        }
    }
    for (size_t t = 0; t < n; ++t)
    {
        const GLushort base = static_cast<GLushort>(t * 4);
        // Tile 2 has base 8 and triangles 8-9-10 and 9-10-11, sharing the edge 9-10. The two wind
        // in opposite directions, so face culling would drop one of them.
        const GLushort idx[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                 static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                 static_cast<GLushort>(base + 3)};
        memcpy(&m_pIndices[t * 6], idx, sizeof(idx));
    }
    keepDrawnAsOriginal();
}

ccQuad3 CCTiledGrid3D::originalTile(const CCPoint& pos)
{
    return elementAt(m_pOriginalVertices, pos);
}

ccQuad3 CCTiledGrid3D::tile(const CCPoint& pos)
{
    return elementAt(m_pVertices, pos);
}

void CCTiledGrid3D::setTile(const CCPoint& pos, const ccQuad3& coords)
{
    setElement(pos, coords);
}

NS_CC_END
