#ifndef LANTERN_TEXTURES_CCTEXTUREETC_H
#define LANTERN_TEXTURES_CCTEXTUREETC_H

#include "cocoa/CCObject.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

/** Reads an ETC1 file (".pkm") into a GL texture when the GPU takes ETC1 data; fails
 *  otherwise. The caller sets retain name to keep the GL name past the loader. */
class CCTextureETC : public CCObject
{
public:
    CCTextureETC();
    virtual ~CCTextureETC();

    bool initWithFile(const char* file);

    void setRetainName(bool retainName) { m_bRetainName = retainName; }
    GLuint getName() const { return _name; }
    unsigned int getWidth() const { return _width; }
    unsigned int getHeight() const { return _height; }

    /** Checks a PKM header against the data's length and the GL size limit: the sizes and the
     *  byte count of the blocks that follow it, or false with a log line. */
    static bool readPKMHeader(const unsigned char* data, unsigned long length, unsigned int* width,
                              unsigned int* height, unsigned long* size);

private:
    bool loadTexture(const unsigned char* data, unsigned long length);

    GLuint _name;
    unsigned int _width;
    unsigned int _height;
    bool m_bRetainName;
};

NS_CC_END

#endif
