/*
 * Owns the vertex memory of a deformable grid and draws it as indexed triangles. allocateBuffers
 * sizes the arrays from m_sGridSize, which must be set beforehand and stay unchanged until the
 * next allocation, because later element counts and indices are computed from it again. Single
 * elements are reached through elementIndex, blit hands the drawn buffer to OpenGL, and reuse
 * makes the drawn state the base of the next deformation. A null m_pVertices marks a mesh without
 * buffers.
 */
#include "effects/GridMesh.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

const ccVertex3F* positionsOf(const ccVertex3F* vertices)
{
    return vertices;
}

// A quad is four packed vertices starting with bl, so this address with stride 0 lets blit pass
// the quad buffer as one run of vertices.
const ccVertex3F* positionsOf(const ccQuad3* quads)
{
    return &quads[0].bl;
}

/** Whether both grid coordinates are whole, non-negative numbers; reports "Numbers must be
 *  integers" otherwise. */
bool coordinatesAreWhole(const CCPoint& pos)
{
    const bool whole = pos.x >= 0 && pos.y >= 0 && pos.x == std::floor(pos.x) && pos.y == std::floor(pos.y);
    CCAssert(whole, "Numbers must be integers");
    return whole;
}

}  // namespace

template <typename Element>
GridMesh<Element>::GridMesh(unsigned int sharedEdge, const char* gridName, const char* elementName)
    : m_pTexCoordinates(nullptr)
    , m_pVertices(nullptr)
    , m_pOriginalVertices(nullptr)
    , m_pIndices(nullptr)
    , m_uSharedEdge(sharedEdge)
    , m_pszGridName(gridName)
    , m_pszElementName(elementName)
{
}

template <typename Element>
GridMesh<Element>::~GridMesh()
{
    freeBuffers();
}

// A 2 x 3 grid has (2 + 1) * (3 + 1) = 12 elements with a shared edge of 1, and 2 * 3 = 6 with 0.
template <typename Element>
size_t GridMesh<Element>::elementCount() const
{
    return static_cast<size_t>(m_sGridSize.width + m_uSharedEdge) *
           static_cast<size_t>(m_sGridSize.height + m_uSharedEdge);
}

template <typename Element>
void GridMesh<Element>::freeBuffers()
{
    free(m_pTexCoordinates);
    free(m_pVertices);
    free(m_pOriginalVertices);
    free(m_pIndices);
    m_pTexCoordinates = nullptr;
    m_pVertices = m_pOriginalVertices = nullptr;
    m_pIndices = nullptr;
}

// texCoordinatesPerElement counts floats: blit reads two per vertex, so a shared vertex needs 2
// and a quad with its four corners 8. The new buffers are uninitialised.
template <typename Element>
bool GridMesh<Element>::allocateBuffers(size_t texCoordinatesPerElement)
{
    freeBuffers();
    const size_t count = elementCount();
    const size_t cells = static_cast<size_t>(m_sGridSize.width) * static_cast<size_t>(m_sGridSize.height);
    m_pVertices = static_cast<Element*>(malloc(count * sizeof(Element)));
    m_pOriginalVertices = static_cast<Element*>(malloc(count * sizeof(Element)));
    m_pTexCoordinates = static_cast<GLfloat*>(malloc(count * texCoordinatesPerElement * sizeof(GLfloat)));
    m_pIndices = static_cast<GLushort*>(malloc(cells * 6 * sizeof(GLushort)));
    if (!m_pVertices || !m_pOriginalVertices || !m_pTexCoordinates || !m_pIndices)
    {
        freeBuffers();
        return false;
    }
    return true;
}

template <typename Element>
void GridMesh<Element>::keepDrawnAsOriginal()
{
    if (m_pVertices)
    {
        memcpy(m_pOriginalVertices, m_pVertices, elementCount() * sizeof(Element));
    }
}

template <typename Element>
long GridMesh<Element>::elementIndex(const CCPoint& pos) const
{
    if (!coordinatesAreWhole(pos))
    {
        return -1;
    }
    const float columns = m_sGridSize.width + m_uSharedEdge;
    const float rows = m_sGridSize.height + m_uSharedEdge;
    if (!m_pVertices || pos.x >= columns || pos.y >= rows)
    {
        CCLog("lantern: %s: %s (%g, %g) is outside the %g x %g grid", m_pszGridName, m_pszElementName, pos.x, pos.y,
              m_sGridSize.width, m_sGridSize.height);
        return -1;
    }
    // The row count is the stride: with a shared edge, a 2 x 3 grid has 4 rows, so (1, 2) is
    // element 1 * 4 + 2 = 6.
    return static_cast<long>(pos.x) * static_cast<long>(rows) + static_cast<long>(pos.y);
}

template <typename Element>
Element GridMesh<Element>::elementAt(const Element* buffer, const CCPoint& pos) const
{
    const long i = elementIndex(pos);
    return i < 0 ? Element{} : buffer[i];
}

template <typename Element>
void GridMesh<Element>::setElement(const CCPoint& pos, const Element& element)
{
    const long i = elementIndex(pos);
    if (i >= 0)
    {
        m_pVertices[i] = element;
    }
}

template <typename Element>
void GridMesh<Element>::reuse()
{
    // m_nReuseGrid counts the reuses still owed; one call uses up one, and at zero the undeformed
    // elements stay as they are.
    if (m_nReuseGrid > 0)
    {
        keepDrawnAsOriginal();
        --m_nReuseGrid;
    }
}

template <typename Element>
void GridMesh<Element>::blit()
{
    if (!m_pVertices || !m_pShaderProgram)
    {
        return;
    }
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    // The pointers below address client memory; with a buffer object still bound, OpenGL would
    // take them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, positionsOf(m_pVertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_pTexCoordinates);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_sGridSize.width * m_sGridSize.height) * 6, GL_UNSIGNED_SHORT,
                   m_pIndices);
    ++g_uNumberOfDraws;
}

// The member bodies are visible only here, so a further element type needs an instantiation here,
// an extern declaration in the header and a positionsOf overload.
template class GridMesh<ccVertex3F>;
template class GridMesh<ccQuad3>;

NS_CC_END
