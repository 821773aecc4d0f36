/*
 * Bends the target's grid around a cone to show a page being turned. For a given time fraction,
 * update first fixes the cone's apex height and its angle, then passes transformVertices a
 * function that maps a vertex onto that cone.
 */
#include "actions/CCPageTurn3D.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCPageTurn3D* CCPageTurn3D::create(float duration, const CCSize& gridSize)
{
    return ccCreateIfInit<CCPageTurn3D>([&](CCPageTurn3D* p) { return p->initWithDuration(duration, gridSize); });
}

CCObject* CCPageTurn3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCPageTurn3D> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    return copy.get();
}

void CCPageTurn3D::update(float time)
{
    // The apex stays at y = -100 for the first quarter, then drops quadratically: at time 0.75, tt
    // is 0.5 and ay is -225.
    const float tt = std::max(0.0f, time - 0.25f);
    const float deltaAy = tt * tt * 500;
    const float ay = -100 - deltaAy;
    const float halfPi = static_cast<float>(M_PI_2);
    // theta runs from pi/2 at time 0 to 0 at time 1; at 0.25 it is already pi/4.
    const float deltaTheta = -halfPi * sqrtf(time);
    const float theta = halfPi + deltaTheta;
    const float sinTheta = sinf(theta);
    const float cosTheta = cosf(theta);

    transformVertices([&](ccVertex3F& v, int, int) {
        const ccVertex3F p = v;
        const float R = sqrtf(p.x * p.x + (p.y - ay) * (p.y - ay));
        // Returning here also keeps the division by sinTheta below from meeting zero.
        if (sinTheta == 0)
        {
            // Fully turned: the page has no width left.
            v = ccVertex3F{0, R + ay, 0.5f};
            return;
        }
        const float r = R * sinTheta;
        const float alpha = asinf(p.x / R);
        const float beta = alpha / sinTheta;
        const float cosBeta = cosf(beta);
        v.x = static_cast<double>(beta) > M_PI ? 0 : r * sinf(beta);
        v.y = R + ay - (r * (1 - cosBeta) * sinTheta);
        v.z = (r * (1 - cosBeta) * cosTheta) / 7;
        if (v.z < 0.5f)
        {
            v.z = 0.5f;
        }
    });
}

NS_CC_END
