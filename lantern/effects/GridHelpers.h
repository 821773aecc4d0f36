#ifndef LANTERN_EFFECTS_GRIDHELPERS_H
#define LANTERN_EFFECTS_GRIDHELPERS_H

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

/** Whether both grid coordinates are whole, non-negative numbers; reports "Numbers must be
 *  integers" otherwise. */
bool ccGridCoordinatesAreWhole(const CCPoint& pos);

/** Points the position and texture-coordinate attributes at client arrays and draws the
 *  W x H x 6 indices as triangles (one draw counted). */
void ccGridDrawMesh(const ccVertex3F* vertices, const GLfloat* texCoordinates, const GLushort* indices,
                    const CCSize& gridSize);

NS_CC_END

#endif
