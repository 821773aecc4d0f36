#ifndef LANTERN_ACTIONS_CCLENS3D_H
#define LANTERN_ACTIONS_CCLENS3D_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** A lens over the picture: lifts (or, concave, sinks) the vertices within a radius of its
 *  centre. The shape is computed again only after the centre moves. */
class CCLens3D : public CCGrid3DAction
{
public:
    static CCLens3D* create(float duration, const CCSize& gridSize, const CCPoint& position, float radius);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius);

    float getLensEffect() const { return m_fLensEffect; }
    void setLensEffect(float fLensEffect) { m_fLensEffect = fLensEffect; }
    void setConcave(bool bConcave) { m_bConcave = bConcave; }
    const CCPoint& getPosition() const { return m_position; }
    /** Marks the lens for recomputation when the centre changes. */
    void setPosition(const CCPoint& position);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;

protected:
    CCPoint m_position;
    float m_fRadius = 0;
    float m_fLensEffect = 0.7f;
    bool m_bConcave = false;
    bool m_bDirty = false;
};

NS_CC_END

#endif
