#ifndef LANTERN_CCCAMERA_H
#define LANTERN_CCCAMERA_H

#include "cocoa/CCObject.h"
#include "math/mat4.h"

NS_CC_BEGIN

/** A look-at camera for one node: eye, centre and up, turned into a view matrix that
 *  locate() multiplies onto the current matrix stack. */
class CCCamera : public CCObject
{
public:
    CCCamera();
    virtual ~CCCamera();

    void init();
    /** Eye at (0, 0, getZEye()), centre at the origin, up (0, 1, 0), identity, not dirty. */
    void restore();
    /** Rebuilds the matrix when dirty, then multiplies it onto the current stack's top. */
    void locate();

    void setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ);
    void setCenterXYZ(float fCenterX, float fCenterY, float fCenterZ);
    void setUpXYZ(float fUpX, float fUpY, float fUpZ);
    void getEyeXYZ(float* pEyeX, float* pEyeY, float* pEyeZ);
    void getCenterXYZ(float* pCenterX, float* pCenterY, float* pCenterZ);
    void getUpXYZ(float* pUpX, float* pUpY, float* pUpZ);

    void setDirty(bool bValue) { m_bDirty = bValue; }
    bool isDirty() { return m_bDirty; }

    /** The default eye distance: the smallest float step above 1. */
    static float getZEye();

protected:
    float m_fEyeX;
    float m_fEyeY;
    float m_fEyeZ;
    float m_fCenterX;
    float m_fCenterY;
    float m_fCenterZ;
    float m_fUpX;
    float m_fUpY;
    float m_fUpZ;
    bool m_bDirty;
    kmMat4 m_lookupMatrix;
};

NS_CC_END

#endif
