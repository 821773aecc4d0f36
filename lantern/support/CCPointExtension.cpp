/*
 * Holds the point helpers that need more than one expression: clamping, the unsigned angle and
 * line intersection. The segment test and the meeting point both build on ccpLineIntersect, which
 * gives positions along the two lines as fractions S and T.
 */
#include "support/CCPointExtension.h"

#include <cfloat>
#include <cmath>
#include <utility>

NS_CC_BEGIN

float clampf(float value, float min_inclusive, float max_inclusive)
{
    if (min_inclusive > max_inclusive)
    {
        std::swap(min_inclusive, max_inclusive);
    }
    return value < min_inclusive ? min_inclusive : value < max_inclusive ? value : max_inclusive;
}

// The axes are clamped apart, so bounds swapped on one axis are put in order without touching the
// other.
CCPoint ccpClamp(const CCPoint& p, const CCPoint& min_inclusive, const CCPoint& max_inclusive)
{
    return CCPoint(clampf(p.x, min_inclusive.x, max_inclusive.x), clampf(p.y, min_inclusive.y, max_inclusive.y));
}

float ccpAngle(const CCPoint& a, const CCPoint& b)
{
    // Rounding can put the dot of two parallel unit vectors just past 1, where acos has no value.
    const float cosine = clampf(ccpDot(ccpNormalize(a), ccpNormalize(b)), -1.f, 1.f);
    float angle = std::acos(cosine);
    // Angles below FLT_EPSILON are returned as exactly 0.
    if (std::fabs(angle) < FLT_EPSILON)
    {
        return 0.f;
    }
    return angle;
}

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S, float* T)
{
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y))
    {
        return false;
    }
    const float BAx = B.x - A.x;
    const float BAy = B.y - A.y;
    const float DCx = D.x - C.x;
    const float DCy = D.y - C.y;
    const float ACx = A.x - C.x;
    const float ACy = A.y - C.y;

    // For A(0,0), B(2,2), C(0,2), D(2,0), denom is -8 and both numerators are -4, so S = T = 0.5
    // and the lines meet at (1,1).
    const float denom = DCy * BAx - DCx * BAy;
    *S = DCx * ACy - DCy * ACx;
    *T = BAx * ACy - BAy * ACx;

    if (denom == 0)
    {
        // Parallel: they meet only when they are the same line.
        return *S == 0 || *T == 0;
    }
    *S = *S / denom;
    *T = *T / denom;
    return true;
}

bool ccpSegmentIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D)
{
    float S = 0;
    float T = 0;
    return ccpLineIntersect(A, B, C, D, &S, &T) && S >= 0.f && S <= 1.f && T >= 0.f && T <= 1.f;
}

// For coinciding lines S comes back as 0, so the result is A.
CCPoint ccpIntersectPoint(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D)
{
    float S = 0;
    float T = 0;
    if (ccpLineIntersect(A, B, C, D, &S, &T))
    {
        return CCPoint(A.x + S * (B.x - A.x), A.y + S * (B.y - A.y));
    }
    return CCPointZero;
}

NS_CC_END
