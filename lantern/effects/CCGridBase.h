#ifndef LANTERN_EFFECTS_CCGRIDBASE_H
#define LANTERN_EFFECTS_CCGRIDBASE_H

#include "CCDirector.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

class CCGLProgram;
class CCGrabber;
class CCNode;
class CCTexture2D;

/** Base of the grids a node draws itself through while the grid is active: the node is drawn
 *  into the grid's texture, which is then drawn back as a mesh the grid effects deform. */
class CCGridBase : public CCObject
{
public:
    CCGridBase();
    virtual ~CCGridBase();

    /** Builds a blank texture of powers of two at least the window's size in pixels and
     *  initialises on it, unflipped. False when the size, the texture or its framebuffer fails. */
    bool initWithSize(const CCSize& gridSize);
    /** Initialises on a given texture. False for a null texture, a grid size this kind of grid
     *  cannot index, or a texture the grabber cannot draw into. */
    bool initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

    bool isActive() const { return m_bActive; }
    /** Deactivating re-applies the director's projection. */
    virtual void setActive(bool bActive);
    int getReuseGrid() const { return m_nReuseGrid; }
    void setReuseGrid(int nReuseGrid) { m_nReuseGrid = nReuseGrid; }
    const CCSize& getGridSize() const { return m_sGridSize; }
    /** The size of one cell in points. */
    const CCPoint& getStep() const { return m_obStep; }
    CCTexture2D* getTexture() const { return m_pTexture; }
    bool isTextureFlipped() const { return m_bIsTextureFlipped; }

    /** Starts drawing into the grid's texture under a window-sized projection in pixels; saves
     *  the viewport and projection that were current. */
    virtual void beforeDraw();
    /** Ends drawing into the texture, restores the viewport and projection that were current
     *  and draws the mesh for the node. */
    virtual void afterDraw(CCNode* pTarget);
    /** Viewport and orthographic projection over the window in pixels, identity model-view. */
    void set2DProjection();

    /** Draws the mesh with the texture bound on unit 0. */
    virtual void blit();
    /** With a positive reuse count, makes the drawn shape the undeformed one and counts down. */
    virtual void reuse();
    /** Rebuilds the mesh buffers for the grid size. */
    virtual void calculateVertexPoints();

    /** Whether both sides are whole numbers of at least 1. */
    static bool isWholeSize(const CCSize& gridSize);

protected:
    /** Whether this kind of grid can index a mesh of that size; the base takes any whole size. */
    virtual bool acceptsGridSize(const CCSize& gridSize) const;

    bool m_bActive;
    int m_nReuseGrid;
    CCSize m_sGridSize;
    CCOwned<CCTexture2D> m_pTexture{this};
    CCPoint m_obStep;
    CCOwned<CCGrabber> m_pGrabber{this};
    bool m_bIsTextureFlipped;
    CCGLProgram* m_pShaderProgram;  // weak: a program of the shader cache, which keeps it for the process
    ccDirectorProjection m_directorProjection;
    GLint m_savedViewport[4];
};

NS_CC_END

#endif
