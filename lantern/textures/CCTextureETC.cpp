/*
 * Loads an ETC1 image from a PKM file into an OpenGL ES texture. initWithFile reads the whole file
 * and passes the bytes to loadTexture, which has readPKMHeader check them before it makes any GL
 * call. The blocks then go to the GPU still compressed, and the object keeps only the texture name
 * and size. The destructor deletes that name unless it is marked as retained.
 */
#include "textures/CCTextureETC.h"

#include <cstring>

#include "CCConfiguration.h"
#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

const GLenum kGLETC1RGB8 = 0x8D64;
const unsigned long kPKMHeaderLength = 16;

unsigned int readBE16(const unsigned char* p)
{
    // High byte first: 0x01 0x40 gives 256 + 64 = 320.
    return static_cast<unsigned int>(p[0]) << 8 | p[1];
}

}  // namespace

CCTextureETC::CCTextureETC() : _name(0), _width(0), _height(0), m_bRetainName(false)
{
}

CCTextureETC::~CCTextureETC()
{
    if (_name != 0 && !m_bRetainName)
    {
        ccGLDeleteTexture(_name);
    }
}

bool CCTextureETC::initWithFile(const char* file)
{
    // Tested before the file is read, so a GPU without ETC1 costs no file access.
    if (!file || !CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_OES_compressed_ETC1_RGB8_texture"))
    {
        return false;
    }
    unsigned long length = 0;
    unsigned char* data = CZHelperFunc::getFileData(file, "rb", &length);
    bool ok = data && loadTexture(data, length);
    // GL has copied the blocks by now, and delete[] accepts the null of a failed read.
    delete[] data;
    return ok;
}

// Header: "PKM ", version "10", type 0 (ETC1 RGB), padded width and height, original width
// and height, all 16-bit big-endian; then the 8-byte blocks of the padded size.
bool CCTextureETC::readPKMHeader(const unsigned char* data, unsigned long length, unsigned int* width,
                                 unsigned int* height, unsigned long* size)
{
    if (!data || length < kPKMHeaderLength || std::memcmp(data, "PKM 10", 6) != 0 || readBE16(data + 6) != 0)
    {
        CCLog("ETC file is not an ETC1 PKM file");
        return false;
    }
    *width = readBE16(data + 8);
    *height = readBE16(data + 10);
    int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    *size = static_cast<unsigned long>((*width + 3) / 4) * ((*height + 3) / 4) * 8;
    // Each 4x4 block takes 8 bytes, with partial blocks rounded up: 10x6 needs 3 * 2 * 8 = 48. The
    // subtraction cannot wrap, because shorter data was refused above. Extra bytes at the end are
    // accepted.
    if (*width == 0 || *height == 0 || (maxSide > 0 && (*width > static_cast<unsigned>(maxSide) ||
                                                        *height > static_cast<unsigned>(maxSide))) ||
        length - kPKMHeaderLength < *size)
    {
        CCLog("ETC file of %ux%u has a bad size or is short", *width, *height);
        return false;
    }
    return true;
}

bool CCTextureETC::loadTexture(const unsigned char* data, unsigned long length)
{
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned long size = 0;
    if (!readPKMHeader(data, length, &width, &height, &size))
    {
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &_name);
    ccGLActiveTexture(0);
    ccGLBindTexture2D(_name);
    // Only level 0 is uploaded, so a mipmap filter here would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, kGLETC1RGB8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                           static_cast<GLsizei>(size), data + kPKMHeaderLength);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
    {
        CCLog("ETC texture upload failed. glError: 0x%04X", err);
        // The name stays set for the destructor to delete, while the width and height keep their
        // old values.
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

NS_CC_END
