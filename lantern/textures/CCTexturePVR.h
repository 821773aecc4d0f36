#ifndef LANTERN_TEXTURES_CCTEXTUREPVR_H
#define LANTERN_TEXTURES_CCTEXTUREPVR_H

#include "cocoa/CCObject.h"
#include "platform/CCGL.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

#define CC_PVRMIPMAP_MAX 16

/** One mipmap level: where its bytes are in the file data and how many. */
struct ccPVRMipmap
{
    unsigned char* address;
    unsigned int len;
};

/** GL formats and bits per pixel of one PVR pixel format. */
struct ccPVRTexturePixelFormatInfo
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    CCTexture2DPixelFormat ccPixelFormat;
};

/** Reads a PVR file (header version 2 or 3, plain or inside CCZ or gzip) into one GL texture
 *  holding every mipmap level. Made with new, initialised once: on failure it has released
 *  itself; on success the caller sets retain name, takes the GL name and releases it. */
class CCTexturePVR : public CCObject
{
public:
    CCTexturePVR();
    virtual ~CCTexturePVR();

    bool initWithContentsOfFile(const char* path);

    bool unpackPVRv2Data(unsigned char* data, unsigned int len);
    bool unpackPVRv3Data(unsigned char* dataPointer, unsigned int dataLength);
    bool createGLTexture();

    void setRetainName(bool retainName) { m_bRetainName = retainName; }
    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }

private:
    /** Stores one level; false when the table is full. */
    bool addLevel(unsigned char* address, uint64_t length);

    ccPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX];
    unsigned int m_uNumberOfMipmaps;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
    GLuint m_uName;
    bool m_bHasAlpha;
    bool m_bHasPremultipliedAlpha;
    bool m_bForcePremultipliedAlpha;
    bool m_bRetainName;
    CCTexture2DPixelFormat m_eFormat;
    const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo;
};

NS_CC_END

#endif
