#ifndef LANTERN_ACTIONS_CCANIMATE_H
#define LANTERN_ACTIONS_CCANIMATE_H

#include <vector>

#include "actions/CCActionInterval.h"
#include "base_nodes/CCOwned.h"

NS_CC_BEGIN

class CCAnimation;
class CCSpriteFrame;

/** Plays a frame animation on a sprite: switches the displayed frame at the times the frames'
 *  delay units give, for the animation's loops, and can put the frame from before back on stop.
 *  A target that is not a sprite is left alone. */
class CCAnimate : public CCActionInterval
{
public:
    CCAnimate();
    virtual ~CCAnimate();

    static CCAnimate* create(CCAnimation* pAnimation);
    /** Fails (reported) for a null animation or frames that are not animation frames. */
    bool initWithAnimation(CCAnimation* pAnimation);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void stop() override;
    virtual void update(float t) override;
    /** The frames from last to first, with the same delay per unit, loops and restore flag. */
    virtual CCActionInterval* reverse() override;

    virtual CCAnimation* getAnimation() { return m_pAnimation; }
    /** Takes the new animation and recomputes the split times from its frames. */
    virtual void setAnimation(CCAnimation* pAnimation);

    /** The fraction of one loop at which each frame begins. */
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }

private:
    void computeSplitTimes();

    CCOwned<CCAnimation> m_pAnimation{this};
    std::vector<float> m_splitTimes;
    int m_nNextFrame;
    CCOwned<CCSpriteFrame> m_pOrigFrame{this};
    unsigned int m_uExecutedLoops;
};

NS_CC_END

#endif
