#include "effects/CCTiledGrid3D.h"

#include <cstdlib>
#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "effects/GridHelpers.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

CCTiledGrid3D::CCTiledGrid3D()
    : m_pTexCoordinates(nullptr), m_pVertices(nullptr), m_pOriginalVertices(nullptr), m_pIndices(nullptr)
{
}

CCTiledGrid3D::~CCTiledGrid3D()
{
    freeBuffers();
}

CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize)
{
    return ccCreateIfInit<CCTiledGrid3D>([&](CCTiledGrid3D* p) { return p->initWithSize(gridSize); });
}

bool CCTiledGrid3D::fitsGridSize(const CCSize& gridSize)
{
    return isWholeSize(gridSize) && gridSize.width * gridSize.height <= 16384.0f;
}

bool CCTiledGrid3D::acceptsGridSize(const CCSize& gridSize) const
{
    return fitsGridSize(gridSize);
}

size_t CCTiledGrid3D::tileCount() const
{
    return static_cast<size_t>(m_sGridSize.width) * static_cast<size_t>(m_sGridSize.height);
}

void CCTiledGrid3D::freeBuffers()
{
    free(m_pTexCoordinates);
    free(m_pVertices);
    free(m_pOriginalVertices);
    free(m_pIndices);
    m_pTexCoordinates = nullptr;
    m_pVertices = m_pOriginalVertices = nullptr;
    m_pIndices = nullptr;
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
    const size_t n = tileCount();
    m_pVertices = static_cast<ccQuad3*>(malloc(n * sizeof(ccQuad3)));
    m_pOriginalVertices = static_cast<ccQuad3*>(malloc(n * sizeof(ccQuad3)));
    m_pTexCoordinates = static_cast<GLfloat*>(malloc(n * 8 * sizeof(GLfloat)));
    m_pIndices = static_cast<GLushort*>(malloc(n * 6 * sizeof(GLushort)));
    if (!m_pVertices || !m_pOriginalVertices || !m_pTexCoordinates || !m_pIndices)
    {
        CCLog("lantern: CCTiledGrid3D: not enough memory for %u x %u tiles", W, H);
        freeBuffers();
        return;
    }

    const float width = static_cast<float>(m_pTexture->getPixelsWide());
    const float height = static_cast<float>(m_pTexture->getPixelsHigh());
    const float imageH = m_pTexture->getContentSizeInPixels().height;
    size_t k = 0;
    for (unsigned int x = 0; x < W; ++x)
    {
        for (unsigned int y = 0; y < H; ++y, ++k)
        {
            const float x1 = x * m_obStep.x;
            const float x2 = x1 + m_obStep.x;
            const float y1 = y * m_obStep.y;
            const float y2 = y1 + m_obStep.y;
            m_pVertices[k] = ccQuad3{{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
            const float v1 = (m_bIsTextureFlipped ? imageH - y1 : y1) / height;
            const float v2 = (m_bIsTextureFlipped ? imageH - y2 : y2) / height;
            const GLfloat tex[8] = {x1 / width, v1, x2 / width, v1, x1 / width, v2, x2 / width, v2};
            memcpy(&m_pTexCoordinates[k * 8], tex, sizeof(tex));
        }
    }
    for (size_t t = 0; t < n; ++t)
    {
        const GLushort base = static_cast<GLushort>(t * 4);
        const GLushort idx[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                 static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                 static_cast<GLushort>(base + 3)};
        memcpy(&m_pIndices[t * 6], idx, sizeof(idx));
    }
    memcpy(m_pOriginalVertices, m_pVertices, n * sizeof(ccQuad3));
}

long CCTiledGrid3D::tileIndex(const CCPoint& pos) const
{
    if (!ccGridCoordinatesAreWhole(pos))
    {
        return -1;
    }
    if (!m_pVertices || pos.x >= m_sGridSize.width || pos.y >= m_sGridSize.height)
    {
        CCLog("lantern: CCTiledGrid3D: tile (%g, %g) is outside the %g x %g grid", pos.x, pos.y, m_sGridSize.width,
              m_sGridSize.height);
        return -1;
    }
    return static_cast<long>(pos.x) * static_cast<long>(m_sGridSize.height) + static_cast<long>(pos.y);
}

ccQuad3 CCTiledGrid3D::originalTile(const CCPoint& pos)
{
    const long i = tileIndex(pos);
    if (i < 0)
    {
        return ccQuad3{};
    }
    return m_pOriginalVertices[i];
}

ccQuad3 CCTiledGrid3D::tile(const CCPoint& pos)
{
    const long i = tileIndex(pos);
    if (i < 0)
    {
        return ccQuad3{};
    }
    return m_pVertices[i];
}

void CCTiledGrid3D::setTile(const CCPoint& pos, const ccQuad3& coords)
{
    const long i = tileIndex(pos);
    if (i >= 0)
    {
        m_pVertices[i] = coords;
    }
}

void CCTiledGrid3D::reuse()
{
    if (m_nReuseGrid > 0)
    {
        if (m_pVertices)
        {
            memcpy(m_pOriginalVertices, m_pVertices, tileCount() * sizeof(ccQuad3));
        }
        --m_nReuseGrid;
    }
}

void CCTiledGrid3D::blit()
{
    if (!m_pVertices || !m_pShaderProgram)
    {
        return;
    }
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    ccGridDrawMesh(&m_pVertices[0].bl, m_pTexCoordinates, m_pIndices, m_sGridSize);
}

NS_CC_END
