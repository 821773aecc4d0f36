#ifndef LANTERN_MISC_NODES_CCMOTIONSTREAK_H
#define LANTERN_MISC_NODES_CCMOTIONSTREAK_H

#include "CCTextureProtocol.h"
#include "base_nodes/CCNode.h"
#include "ccTypes.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

class CCTexture2D;

/** A textured ribbon that follows the point given to setPosition and fades out behind it, in
 *  the parent's space (the node itself stays at the origin). At most (int)(fade × 60) + 2
 *  points live at once; each lives for the fade time, its alpha following its remaining life. */
class CCMotionStreak : public CCNode, public CCTextureProtocol
{
public:
    CCMotionStreak();
    virtual ~CCMotionStreak();

    /** Null when the fade is not above 0 or the arrays cannot be had. */
    static CCMotionStreak* create(float fade, float minSeg, float stroke, const ccColor3B& color, const char* path);
    static CCMotionStreak* create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                  CCTexture2D* texture);

    bool initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color, const char* path);
    /** minSeg −1 means stroke / 5. */
    bool initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color, CCTexture2D* texture);

    /** Sets the colour and recolours the existing points, keeping their alpha. */
    void tintWithColor(const ccColor3B& colors);
    /** Drops every point. */
    void reset();

    /** Records the point for the next update; the node's own position is not changed. */
    virtual void setPosition(const CCPoint& position) override;
    virtual void draw() override;
    virtual void update(float delta) override;

    virtual CCTexture2D* getTexture() override { return m_pTexture; }
    virtual void setTexture(CCTexture2D* texture) override;
    virtual void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    virtual ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    virtual uint8_t getOpacity() override;
    virtual void setOpacity(uint8_t opacity) override;
    virtual void setOpacityModifyRGB(bool bValue) override {}
    virtual bool isOpacityModifyRGB() override { return false; }

    bool isFastMode() const { return m_bFastMode; }
    void setFastMode(bool bFastMode) { m_bFastMode = bFastMode; }
    bool isStartingPositionInitialized() const { return m_bStartingPositionInitialized; }
    void setStartingPositionInitialized(bool bStartingPositionInitialized)
    {
        m_bStartingPositionInitialized = bStartingPositionInitialized;
    }

protected:
    bool m_bFastMode;
    bool m_bStartingPositionInitialized;
    CCOwned<CCTexture2D> m_pTexture{this};
    ccBlendFunc m_tBlendFunc;
    CCPoint m_tPositionR;
    float m_fStroke;
    float m_fFadeDelta;
    float m_fMinSeg;
    unsigned int m_uMaxPoints;
    unsigned int m_uNuPoints;
    unsigned int m_uPreviousNuPoints;
    CCPoint* m_pPointVertexes;  // owning
    float* m_pPointState;
    ccVertex2F* m_pVertices;
    GLubyte* m_pColorPointer;
    ccTex2F* m_pTexCoords;
};

NS_CC_END

#endif
