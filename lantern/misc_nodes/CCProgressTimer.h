#ifndef LANTERN_MISC_NODES_CCPROGRESSTIMER_H
#define LANTERN_MISC_NODES_CCPROGRESSTIMER_H

#include "base_nodes/CCNode.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCSprite;

typedef enum
{
    /** A pie-shaped sweep around the midpoint, clockwise (reverse: counter-clockwise). */
    kCCProgressTimerTypeRadial,
    /** A window that grows from the midpoint, per axis as the bar change rate says. */
    kCCProgressTimerTypeBar,
} CCProgressTimerType;

/** Shows the part of a sprite given by a percentage (0 to 100), as a radial sweep or a bar.
 *  It draws its own small vertex array built from the sprite's quad, with the sprite's texture
 *  and blend function; the sprite itself is not drawn. Points in the unit square ("alpha
 *  points") address the sprite: (0, 0) bottom-left, (1, 1) top-right. */
class CCProgressTimer : public CCNode
{
public:
    CCProgressTimer();
    virtual ~CCProgressTimer();

    static CCProgressTimer* create(CCSprite* sp);
    bool initWithSprite(CCSprite* sp);

    CCProgressTimerType getType() const { return m_eType; }
    /** Another type drops the vertices; the timer is blank until the percentage changes. */
    void setType(CCProgressTimerType type);
    float getPercentage() const { return m_fPercentage; }
    /** A changed value is clamped to 0..100 and rebuilds the vertices. */
    void setPercentage(float fPercentage);
    CCSprite* getSprite() const { return m_pSprite; }
    /** Another sprite (or none) drops the vertices; the content size becomes the sprite's. */
    void setSprite(CCSprite* pSprite);
    /** A change drops the vertices; the timer is blank until the percentage changes. */
    void setReverseProgress(bool reverse);
    bool isReverseDirection() const { return m_bReverseDirection; }
    /** A change rebuilds the vertices for the new direction. */
    void setReverseDirection(bool value);

    virtual void draw() override;
    /** Colour and opacity are the sprite's; without a sprite, the node's own. */
    virtual void setColor(const ccColor3B& color) override;
    virtual void setOpacity(uint8_t opacity) override;
    virtual const ccColor3B& getColor() const;
    virtual uint8_t getOpacity() const;

    virtual CCPoint getMidpoint() { return m_tMidpoint; }
    /** Clamped to the unit square; used from the next rebuild on. */
    virtual void setMidpoint(CCPoint point);
    virtual CCPoint getBarChangeRate() const { return m_tBarChangeRate; }
    virtual void setBarChangeRate(CCPoint barChangeRate) { m_tBarChangeRate = barChangeRate; }

protected:
    /** Texture coordinates of an alpha point; (0, 0) without a sprite. */
    ccTex2F textureCoordFromAlphaPoint(CCPoint alpha);
    /** Position of an alpha point in the node's space; (0, 0) without a sprite. */
    ccVertex2F vertexFromAlphaPoint(CCPoint alpha);
    void updateProgress();
    void updateBar();
    void updateRadial();
    void updateColor();
    /** Corner i (0 to 3) of the unit square in sweep order; (0, 0) beyond. */
    CCPoint boundaryTexCoord(char index);

    CCProgressTimerType m_eType;
    float m_fPercentage;
    CCOwned<CCSprite> m_pSprite{this};
    int m_nVertexDataCount;
    ccColorTexVertex2F* m_pVertexData;
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
    bool m_bReverseDirection;

private:
    void freeVertexData();
    /** Makes the array hold count vertices; false (reported) when it cannot be had. */
    bool allocateVertexData(int count);
    /** Position and texture coordinates of vertex i from the alpha point. */
    void setVertex(int i, CCPoint alpha);
};

NS_CC_END

#endif
