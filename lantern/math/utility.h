#ifndef LANTERN_MATH_UTILITY_H
#define LANTERN_MATH_UTILITY_H

typedef float kmScalar;

/** s * s. */
kmScalar kmSQR(kmScalar s);
/** degrees * 0.017453 (this short constant, not full-precision pi / 180). */
kmScalar kmDegreesToRadians(kmScalar degrees);

#endif
