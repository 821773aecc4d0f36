#ifndef LANTERN_EFFECTS_GRIDMESH_H
#define LANTERN_EFFECTS_GRIDMESH_H

#include <cstddef>

#include "ccTypes.h"
#include "effects/CCGridBase.h"

NS_CC_BEGIN

/** The mesh buffers a grid keeps on the C heap: the drawn and the undeformed elements (a shared
 *  vertex or a tile's quad each), stored column by column, their texture coordinates and six
 *  triangle indices per cell. */
template <typename Element>
class GridMesh : public CCGridBase
{
public:
    virtual ~GridMesh();

    virtual void blit() override;
    virtual void reuse() override;

protected:
    /** sharedEdge is 1 where neighbouring cells share their corner vertices (one more element
     *  than cells along each side), 0 where every cell has its own element. The names go into
     *  the out-of-grid report. */
    GridMesh(unsigned int sharedEdge, const char* gridName, const char* elementName);

    size_t elementCount() const;
    /** The element number of whole grid coordinates inside the grid, else -1 (reported). */
    long elementIndex(const CCPoint& pos) const;
    /** The element of the buffer at whole grid coordinates; zero (after the report) outside. */
    Element elementAt(const Element* buffer, const CCPoint& pos) const;
    /** Sets the drawn element; nothing (after the report) outside the grid. */
    void setElement(const CCPoint& pos, const Element& element);
    /** Frees the old buffers and allocates them for the grid size; false (all freed) when memory
     *  runs out. */
    bool allocateBuffers(size_t texCoordinatesPerElement);
    void freeBuffers();
    /** Copies the drawn elements over the undeformed ones. */
    void keepDrawnAsOriginal();

    GLfloat* m_pTexCoordinates;
    Element* m_pVertices;
    Element* m_pOriginalVertices;
    GLushort* m_pIndices;

private:
    unsigned int m_uSharedEdge;
    const char* m_pszGridName;
    const char* m_pszElementName;
};

extern template class GridMesh<ccVertex3F>;
extern template class GridMesh<ccQuad3>;

NS_CC_END

#endif
