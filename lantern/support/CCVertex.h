#ifndef LANTERN_SUPPORT_CCVERTEX_H
#define LANTERN_SUPPORT_CCVERTEX_H

#include "ccTypes.h"

NS_CC_BEGIN

/** Fills vertices[2i], vertices[2i + 1] for the points offset .. offset + nuPoints - 1 with a
 *  triangle strip of width stroke along the polyline, then untwists the segments from the one
 *  before offset onward. The points before offset must already have their vertices. */
void ccVertexLineToPolygon(CCPoint* points, float stroke, ccVertex2F* vertices, unsigned int offset,
                           unsigned int nuPoints);

/** Whether the line A-B meets the line C-D; T is then the meeting point's position along AB
 *  (0 at A, 1 at B). False, T unwritten, for a degenerate or a parallel line. */
bool ccVertexLineIntersect(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Dx, float Dy,
                           float* T);

NS_CC_END

#endif
