/*
 * Declares a node that draws quads from a tiled texture with one colour and one blend function,
 * and keeps the measurements of the tile grid for subclasses. An init call must succeed before the
 * atlas is used; after that a subclass fills the atlas in updateAtlasValues and sets how many
 * quads draw sends.
 */
#ifndef LANTERN_BASE_NODES_CCATLASNODE_H
#define LANTERN_BASE_NODES_CCATLASNODE_H

#include "CCTextureProtocol.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

class CCGLProgram;
class CCTextureAtlas;

/** A grid of equal tiles from one texture, drawn through its own atlas and tinted by one colour. */
class CCAtlasNode : public CCNode, public CCTextureProtocol
{
public:
    static CCAtlasNode* create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);

    CCAtlasNode();
    virtual ~CCAtlasNode();

    bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                          unsigned int itemsToRender);
    bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    virtual void draw() override;
    virtual void setColor(const ccColor3B& color) override;
    virtual const ccColor3B& getColor() override;
    virtual void setOpacity(uint8_t opacity) override;
    virtual void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    virtual bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

    virtual CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    virtual void setTextureAtlas(CCTextureAtlas* textureAtlas);
    virtual ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    virtual void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    virtual unsigned int getQuadsToDraw() { return m_uQuadsToDraw; }
    virtual void setQuadsToDraw(unsigned int quadsToDraw) { m_uQuadsToDraw = quadsToDraw; }
    // A subclass writes its quads into the atlas here; the base version does nothing but assert.
    virtual void updateAtlasValues();
    virtual CCTexture2D* getTexture() override;
    virtual void setTexture(CCTexture2D* texture) override;

    // Read when calculateMaxItems runs, which happens during init, so set it before init to have
    // the tiles counted in pixels.
    void setIgnoreContentScaleFactor(bool bIgnoreContentScaleFactor)
    {
        m_bIgnoreContentScaleFactor = bIgnoreContentScaleFactor;
    }
    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }

protected:
    void calculateMaxItems();
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    // Whole tiles across and down the texture, 0 when the tile size is 0.
    unsigned int m_uItemsPerRow;
    unsigned int m_uItemsPerColumn;
    unsigned int m_uItemWidth;
    unsigned int m_uItemHeight;
    // The colour as the caller set it, before any scaling by opacity.
    ccColor3B m_tColorUnmodified;
    CCOwned<CCTextureAtlas> m_pTextureAtlas{this};
    // Separate from the base node's m_bOpacityModifyRGB, which the overrides here leave alone.
    bool m_bIsOpacityModifyRGB;
    ccBlendFunc m_tBlendFunc;
    unsigned int m_uQuadsToDraw;
    // Location of "u_color", -1 from init until the first draw.
    GLint m_nUniformColor;
    // The program initWithTexture set, retained until the first draw looks its "u_color"
    // location up, so a node that is never drawn needs no linked program.
    CCOwned<CCGLProgram> m_pUniformColorProgram{this};
    bool m_bIgnoreContentScaleFactor;
};

NS_CC_END

#endif
