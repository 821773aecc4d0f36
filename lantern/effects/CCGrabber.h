#ifndef LANTERN_EFFECTS_CCGRABBER_H
#define LANTERN_EFFECTS_CCGRABBER_H

#include "cocoa/CCObject.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

class CCTexture2D;

/** A framebuffer that redirects drawing into a grid's texture. */
class CCGrabber : public CCObject
{
public:
    CCGrabber();
    virtual ~CCGrabber();

    /** Attaches the texture as the colour target. False (after the report) when the framebuffer
     *  is then incomplete. The previous binding is restored either way. */
    bool grab(CCTexture2D* pTexture);
    /** Binds the framebuffer and clears it to transparent black, saving binding and clear colour. */
    void beforeRender(CCTexture2D* pTexture);
    /** Binds the saved framebuffer again and restores the clear colour. */
    void afterRender(CCTexture2D* pTexture);

protected:
    GLuint m_FBO;
    GLint m_oldFBO;
    GLfloat m_oldClearColor[4];
};

NS_CC_END

#endif
