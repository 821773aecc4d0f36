/*
 * Builds a mesh of shared vertices over the grid's texture. calculateVertexPoints goes through the
 * cells, writing six indices for each and the position and texture coordinate of its four corners,
 * then keeps the flat result as the original. originalVertex reads that original, while setVertex
 * changes the drawn shape.
 */
#include "effects/CCGrid3D.h"

#include <cstring>

#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

CCGrid3D::CCGrid3D() : GridMesh<ccVertex3F>(1, "CCGrid3D", "vertex")
{
}

CCGrid3D::~CCGrid3D()
{
}

CCGrid3D* CCGrid3D::create(const CCSize& gridSize)
{
    return ccCreateIfInit<CCGrid3D>([&](CCGrid3D* p) { return p->initWithSize(gridSize); });
}

bool CCGrid3D::fitsGridSize(const CCSize& gridSize)
{
    // 255 x 255 cells need 256 * 256 = 65,536 vertices, whose last index, 65,535, still fits a
    // GLushort; 256 x 255 would need 65,792.
    return isWholeSize(gridSize) && (gridSize.width + 1) * (gridSize.height + 1) <= 65536.0f;
}

bool CCGrid3D::acceptsGridSize(const CCSize& gridSize) const
{
    return fitsGridSize(gridSize);
}

void CCGrid3D::calculateVertexPoints()
{
    freeBuffers();
    if (!m_pTexture)
    {
        return;
    }
    const unsigned int W = static_cast<unsigned int>(m_sGridSize.width);
    const unsigned int H = static_cast<unsigned int>(m_sGridSize.height);
    if (!allocateBuffers(2))
    {
        CCLog("CCGrid3D: not enough memory for a %u x %u mesh", W, H);
        return;
    }

    const float width = static_cast<float>(m_pTexture->getPixelsWide());
    const float height = static_cast<float>(m_pTexture->getPixelsHigh());
    const float imageH = m_pTexture->getContentSizeInPixels().height;
    for (unsigned int x = 0; x < W; ++x)
    {
        for (unsigned int y = 0; y < H; ++y)
        {
            const float x1 = x * m_obStep.x;
            const float x2 = x1 + m_obStep.x;
            const float y1 = y * m_obStep.y;
            const float y2 = y1 + m_obStep.y;
            // With H = 2, cell (1, 0) has a = 3, b = 6, c = 7 and d = 4, giving triangles 3-6-4
            // and 6-7-4 along the shared edge b-d.
            const GLushort a = static_cast<GLushort>(x * (H + 1) + y);
            const GLushort b = static_cast<GLushort>((x + 1) * (H + 1) + y);
            const GLushort c = static_cast<GLushort>((x + 1) * (H + 1) + (y + 1));
            const GLushort d = static_cast<GLushort>(x * (H + 1) + (y + 1));
            const GLushort cell[6] = {a, b, d, b, c, d};
            // Cells lie row by row in the index buffer, although vertices are numbered column by
            // column.
            memcpy(&m_pIndices[(static_cast<size_t>(y) * W + x) * 6], cell, sizeof(cell));

            const GLushort corners[4] = {a, b, c, d};
            const ccVertex3F positions[4] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
            for (int i = 0; i < 4; ++i)
            {
                m_pVertices[corners[i]] = positions[i];
                m_pTexCoordinates[corners[i] * 2] = positions[i].x / width;
                // When flipped, v counts down from the image height, not the texture height: for a
                // 600 high image in a 1024 high texture, y = 0 gives 600 / 1024 and y = 600 gives
                // 0.
                m_pTexCoordinates[corners[i] * 2 + 1] =
                    (m_bIsTextureFlipped ? imageH - positions[i].y : positions[i].y) / height;
            }
        }
    }
    keepDrawnAsOriginal();
}

ccVertex3F CCGrid3D::originalVertex(const CCPoint& pos)
{
    return elementAt(m_pOriginalVertices, pos);
}

void CCGrid3D::setVertex(const CCPoint& pos, const ccVertex3F& vertex)
{
    setElement(pos, vertex);
}

NS_CC_END
