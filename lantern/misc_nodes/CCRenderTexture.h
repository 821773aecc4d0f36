#ifndef LANTERN_MISC_NODES_CCRENDERTEXTURE_H
#define LANTERN_MISC_NODES_CCRENDERTEXTURE_H

#include <vector>

#include "base_nodes/CCNode.h"
#include "ccTypes.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

class CCSprite;

/** A node that owns an offscreen framebuffer with a colour texture (and optionally a depth or
 *  depth-stencil renderbuffer). Between begin and end every draw goes into the texture; the
 *  node shows the texture through its sprite. Its other children reach the screen only through
 *  the texture, drawn into it every frame when auto-draw is on. */
class CCRenderTexture : public CCNode
{
public:
    CCRenderTexture();
    virtual ~CCRenderTexture();

    /** RGBA8888 without depth-stencil. */
    static CCRenderTexture* create(int w, int h);
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat);
    /** Null when the texture or the framebuffer cannot be made. */
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat);

    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat);
    /** Width and height in points; a depth-stencil format of 0 makes no renderbuffer, the
     *  packed depth-24 stencil-8 format attaches as depth and stencil. False, with everything
     *  made freed, when the framebuffer is not complete. */
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat);

    /** Redirects drawing into the texture: saves the framebuffer binding and the viewport (one
     *  entry per begin, so begins nest) and sets up a projection over the texture. */
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    /** Back to the framebuffer, viewport and matrices of the matching begin. */
    void end();
    /** The script-facing name of end. */
    void endToLua() { end(); }

    /** Clears the texture to the colour; the GL clear colour is left as it was. */
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    /** Clears the stencil of the framebuffer bound now (call it between begin and end). */
    void clearStencil(int stencilValue);

    /** A new image with the texture's pixels, owned by the caller; flipped: rows top-down. */
    CCImage* newCCImage(bool flipImage = true);
    /** Saves under the full path, PNG (with alpha) when it contains ".png", else JPEG. */
    bool saveToFile(const char* szFilePath);
    /** Saves under the writable directory; the name decides the file type, the format must be
     *  JPG or PNG. No alpha channel. */
    bool saveToFile(const char* name, EImageFormat format);

    virtual void visit() override;
    virtual void draw() override;

    virtual CCSprite* getSprite() { return m_pSprite; }
    virtual void setSprite(CCSprite* sprite);

    unsigned int getClearFlags() const { return m_uClearFlags; }
    void setClearFlags(unsigned int uClearFlags) { m_uClearFlags = uClearFlags; }
    const ccColor4F& getClearColor() const { return m_sClearColor; }
    void setClearColor(const ccColor4F& clearColor) { m_sClearColor = clearColor; }
    float getClearDepth() const { return m_fClearDepth; }
    void setClearDepth(float fClearDepth) { m_fClearDepth = fClearDepth; }
    int getClearStencil() const { return m_nClearStencil; }
    void setClearStencil(float fClearStencil) { m_nClearStencil = static_cast<int>(fClearStencil); }
    bool isAutoDraw() const { return m_bAutoDraw; }
    void setAutoDraw(bool bAutoDraw) { m_bAutoDraw = bAutoDraw; }

protected:
    /** begin, then one clear of the flagged buffers with the given values. */
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue, GLbitfield flags);

    CCOwned<CCSprite> m_pSprite{this};
    GLuint m_uFBO;
    GLuint m_uDepthRenderBufffer;
    GLint m_nOldFBO;
    // Kept as well as by the sprite: a script may give the sprite another texture.
    CCOwned<CCTexture2D> m_pTexture{this};
    CCOwned<CCTexture2D> m_pTextureCopy{this};
    CCTexture2DPixelFormat m_ePixelFormat;
    GLbitfield m_uClearFlags;
    ccColor4F m_sClearColor;
    GLclampf m_fClearDepth;
    GLint m_nClearStencil;
    bool m_bAutoDraw;

private:
    /** What a begin replaced, put back by its end. */
    struct SavedTarget
    {
        GLint framebuffer;
        GLint viewport[4];
    };

    /** Clears the flagged buffers with the values, putting the GL clear values back after. */
    static void clearWithValues(GLbitfield flags, const ccColor4F& color, float depthValue, int stencilValue);
    /** A new texture of the size, from zeroed pixels; null when it cannot be made. */
    CCTexture2D* newTexture(const void* pixels, unsigned int texWidth, unsigned int texHeight, const CCSize& size);
    void releaseGLObjects();

    std::vector<SavedTarget> m_savedTargets;
};

NS_CC_END

#endif
