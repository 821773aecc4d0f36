/*
 * Squares numbers and converts degrees to radians for the vector and matrix code.
 */
#include "math/utility.h"

kmScalar kmSQR(kmScalar s)
{
    return s * s;
}

kmScalar kmDegreesToRadians(kmScalar degrees)
{
    return degrees * 0.017453f;
}
