#include "effects/CCGrid3D.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"
#include "effects/GridHelpers.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

CCGrid3D::CCGrid3D()
    : m_pTexCoordinates(nullptr), m_pVertices(nullptr), m_pOriginalVertices(nullptr), m_pIndices(nullptr)
{
}

CCGrid3D::~CCGrid3D()
{
    freeBuffers();
}

CCGrid3D* CCGrid3D::create(const CCSize& gridSize)
{
    return ccCreateIfInit<CCGrid3D>([&](CCGrid3D* p) { return p->initWithSize(gridSize); });
}

bool CCGrid3D::fitsGridSize(const CCSize& gridSize)
{
    return isWholeSize(gridSize) && (gridSize.width + 1) * (gridSize.height + 1) <= 65536.0f;
}

bool CCGrid3D::acceptsGridSize(const CCSize& gridSize) const
{
    return fitsGridSize(gridSize);
}

size_t CCGrid3D::vertexCount() const
{
    return static_cast<size_t>(m_sGridSize.width + 1) * static_cast<size_t>(m_sGridSize.height + 1);
}

void CCGrid3D::freeBuffers()
{
    free(m_pTexCoordinates);
    free(m_pVertices);
    free(m_pOriginalVertices);
    free(m_pIndices);
    m_pTexCoordinates = nullptr;
    m_pVertices = m_pOriginalVertices = nullptr;
    m_pIndices = nullptr;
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
    const size_t count = vertexCount();
    m_pVertices = static_cast<ccVertex3F*>(malloc(count * sizeof(ccVertex3F)));
    m_pOriginalVertices = static_cast<ccVertex3F*>(malloc(count * sizeof(ccVertex3F)));
    m_pTexCoordinates = static_cast<GLfloat*>(malloc(count * 2 * sizeof(GLfloat)));
    m_pIndices = static_cast<GLushort*>(malloc(static_cast<size_t>(W) * H * 6 * sizeof(GLushort)));
    if (!m_pVertices || !m_pOriginalVertices || !m_pTexCoordinates || !m_pIndices)
    {
        CCLog("lantern: CCGrid3D: not enough memory for a %u x %u mesh", W, H);
        freeBuffers();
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
            const GLushort a = static_cast<GLushort>(x * (H + 1) + y);
            const GLushort b = static_cast<GLushort>((x + 1) * (H + 1) + y);
            const GLushort c = static_cast<GLushort>((x + 1) * (H + 1) + (y + 1));
            const GLushort d = static_cast<GLushort>(x * (H + 1) + (y + 1));
            const GLushort cell[6] = {a, b, d, b, c, d};
            memcpy(&m_pIndices[(static_cast<size_t>(y) * W + x) * 6], cell, sizeof(cell));

            const GLushort corners[4] = {a, b, c, d};
            const ccVertex3F positions[4] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
            for (int i = 0; i < 4; ++i)
            {
                m_pVertices[corners[i]] = positions[i];
                m_pTexCoordinates[corners[i] * 2] = positions[i].x / width;
                m_pTexCoordinates[corners[i] * 2 + 1] =
                    (m_bIsTextureFlipped ? imageH - positions[i].y : positions[i].y) / height;
            }
        }
    }
    memcpy(m_pOriginalVertices, m_pVertices, count * sizeof(ccVertex3F));
}

long CCGrid3D::vertexIndex(const CCPoint& pos) const
{
    if (!ccGridCoordinatesAreWhole(pos))
    {
        return -1;
    }
    if (!m_pVertices || pos.x > m_sGridSize.width || pos.y > m_sGridSize.height)
    {
        CCLog("lantern: CCGrid3D: vertex (%g, %g) is outside the %g x %g grid", pos.x, pos.y, m_sGridSize.width,
              m_sGridSize.height);
        return -1;
    }
    return static_cast<long>(pos.x) * static_cast<long>(m_sGridSize.height + 1) + static_cast<long>(pos.y);
}

ccVertex3F CCGrid3D::originalVertex(const CCPoint& pos)
{
    const long i = vertexIndex(pos);
    return i < 0 ? ccVertex3F{0, 0, 0} : m_pOriginalVertices[i];
}

void CCGrid3D::setVertex(const CCPoint& pos, const ccVertex3F& vertex)
{
    const long i = vertexIndex(pos);
    if (i >= 0)
    {
        m_pVertices[i] = vertex;
    }
}

void CCGrid3D::reuse()
{
    if (m_nReuseGrid > 0)
    {
        if (m_pVertices)
        {
            memcpy(m_pOriginalVertices, m_pVertices, vertexCount() * sizeof(ccVertex3F));
        }
        --m_nReuseGrid;
    }
}

void CCGrid3D::blit()
{
    if (!m_pVertices || !m_pShaderProgram)
    {
        return;
    }
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGridDrawMesh(m_pVertices, m_pTexCoordinates, m_pIndices, m_sGridSize);
}

NS_CC_END
