#ifndef LANTERN_DRAW_NODES_CCDRAWINGPRIMITIVES_H
#define LANTERN_DRAW_NODES_CCDRAWINGPRIMITIVES_H

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

// Immediate drawing in one uniform colour, one draw call per primitive (four for a rectangle
// outline), in the current model-view and projection. Call from inside a node's draw.
// The program is fetched from the shader cache on first use and kept until ccDrawFree.

/** Releases the program; the next primitive fetches it again. */
void ccDrawFree();

/** Sets the colour of later primitives (opaque white until first changed); draws nothing. */
void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);

void ccDrawPoint(const CCPoint& point);
void ccDrawLine(const CCPoint& origin, const CCPoint& destination);
/** Outline of the axis-aligned rectangle with the two opposite corners. */
void ccDrawRect(CCPoint origin, CCPoint destination);
/** The rectangle filled in the given colour; the current colour is left alone. */
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);
/** An open line strip through the vertices, or a closed loop. */
void ccDrawPoly(const CCPoint* vertices, unsigned int numOfVertices, bool closePolygon);
/** A triangle fan from the first vertex in the given colour; the current colour is left alone. */
void ccDrawSolidPoly(const CCPoint* vertices, unsigned int numOfVertices, ccColor4F color);
/** The most chords a circle is drawn with; more would look the same at any size on screen. */
static const unsigned int kCCCircleMaxSegments = 1u << 16;

/** A circle of segments chords starting at angle (radians), stretched by the scales into an
 *  ellipse; optionally with a line from the last rim point to the centre. Filled, it is a fan
 *  pivoting on the first rim point. Zero segments draw nothing; more than kCCCircleMaxSegments
 *  draw that many. */
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter, float scaleX, float scaleY, bool fill);

NS_CC_END

#endif
