#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASEBEZIERACTION_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASEBEZIERACTION_H

#include "actions/CCActionEase.h"

NS_CC_EXT_BEGIN

/** The cubic Bezier value at t of the control values p0 to p3 (p0 at t = 0, p3 at t = 1). */
float bezieratFunction(float a, float b, float c, float d, float t);

/** Reshapes time through a cubic Bezier of four control values, all 0 until they are set. */
class CCEaseBezierAction : public CCActionEase
{
public:
    CCEaseBezierAction() : m_fP0(0), m_fP1(0), m_fP2(0), m_fP3(0) {}

    /** Null when the init fails. */
    static CCEaseBezierAction* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /** A Bezier ease around the inner action's reverse, with the control values reversed. */
    virtual CCActionInterval* reverse() override;

    virtual void setBezierParamer(float p0, float p1, float p2, float p3);

private:
    float m_fP0;
    float m_fP1;
    float m_fP2;
    float m_fP3;
};

NS_CC_EXT_END

#endif
