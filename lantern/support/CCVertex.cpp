/*
 * Turns a polyline into the vertex pairs of a triangle strip, and supplies the line intersection
 * test that work relies on. A first pass puts two vertices on opposite sides of each new point; a
 * second goes through the segments in order and uses the test to get both pairs the same way
 * round. The caller owns both arrays, and vertices needs two entries per point.
 */
#include "support/CCVertex.h"

#include <cmath>
#include <utility>

#include "support/CCPointExtension.h"

NS_CC_BEGIN

void ccVertexLineToPolygon(CCPoint* points, float stroke, ccVertex2F* vertices, unsigned int offset,
                           unsigned int nuPoints)
{
    // From here nuPoints is the end index: offset 3 with 2 points handles points 3 and 4, reading
    // point 2 as neighbour.
    nuPoints += offset;
    if (nuPoints <= 1)
    {
        return;
    }

    stroke *= 0.5f;
    const unsigned int nuPointsMinus = nuPoints - 1;

    for (unsigned int i = offset; i < nuPoints; i++)
    {
        const unsigned int idx = i * 2;
        const CCPoint p1 = points[i];
        CCPoint perpVector;

        if (i == 0)
        {
            perpVector = ccpPerp(ccpNormalize(ccpSub(p1, points[i + 1])));
        }
        else if (i == nuPointsMinus)
        {
            perpVector = ccpPerp(ccpNormalize(ccpSub(points[i - 1], p1)));
        }
        else
        {
            const CCPoint p0 = points[i - 1];
            const CCPoint p2 = points[i + 1];
            const CCPoint p2p1 = ccpNormalize(ccpSub(p2, p1));
            const CCPoint p0p1 = ccpNormalize(ccpSub(p0, p1));

            // Joint angle; sharp joints take the turned midpoint direction. The dot is clamped:
            // rounding can put it just outside [-1, 1], where acos has no value.
            const float angle = std::acos(clampf(ccpDot(p2p1, p0p1), -1.f, 1.f));
            if (angle < 1.2217305f)  // 70 degrees
            {
                perpVector = ccpPerp(ccpNormalize(ccpMidpoint(p2p1, p0p1)));
            }
            else if (angle < 2.9670596f)  // 170 degrees
            {
                // The bisector already points across the line here. Near 180 degrees the two unit
                // vectors cancel out, so the last case uses the neighbours' chord instead.
                perpVector = ccpNormalize(ccpMidpoint(p2p1, p0p1));
            }
            else
            {
                perpVector = ccpPerp(ccpNormalize(ccpSub(p2, p0)));
            }
        }
        perpVector = ccpMult(perpVector, stroke);

        vertices[idx] = vertex2(p1.x + perpVector.x, p1.y + perpVector.y);
        vertices[idx + 1] = vertex2(p1.x - perpVector.x, p1.y - perpVector.y);
    }

    // Untwist: exchange the next point's pair where the segment's edges cross.
    offset = (offset == 0) ? 0 : offset - 1;
    for (unsigned int i = offset; i < nuPointsMinus; i++)
    {
        const unsigned int idx = i * 2;
        const ccVertex2F p1 = vertices[idx];
        const ccVertex2F p2 = vertices[idx + 1];
        const ccVertex2F p3 = vertices[idx + 2];
        const ccVertex2F p4 = vertices[idx + 3];

        // p1-p4 and p2-p3 are the quad's diagonals, which meet inside an untwisted quad. Pairs
        // (0,1),(0,-1) and (10,1),(10,-1) give s = 0.5 and stay; with the second pair reversed the
        // lines are parallel, so it is exchanged.
        float s = 0;
        const bool fixVertex = !ccVertexLineIntersect(p1.x, p1.y, p4.x, p4.y, p2.x, p2.y, p3.x, p3.y, &s);
        if (fixVertex || s < 0.0f || s > 1.0f)
        {
            vertices[idx + 2] = p4;
            vertices[idx + 3] = p3;
        }
    }
}

bool ccVertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy,
                           float* T)
{
    if ((Ax == Bx && Ay == By) || (Cx == Dx && Cy == Dy))
    {
        return false;
    }

    // Move A to the origin.
    Bx -= Ax;
    By -= Ay;
    Cx -= Ax;
    Cy -= Ay;
    Dx -= Ax;
    Dy -= Ay;

    // Turn so that B lies on the positive x axis.
    const float distAB = std::sqrt(Bx * Bx + By * By);
    const float theCos = Bx / distAB;
    const float theSin = By / distAB;
    // newX holds the result because the next line still needs the old Cx.
    float newX = Cx * theCos + Cy * theSin;
    Cy = Cy * theCos - Cx * theSin;
    Cx = newX;
    newX = Dx * theCos + Dy * theSin;
    Dy = Dy * theCos - Dx * theSin;
    Dx = newX;

    if (Cy == Dy)
    {
        return false;
    }

    *T = (Dx + (Cx - Dx) * Dy / (Dy - Cy)) / distAB;
    return true;
}

NS_CC_END
