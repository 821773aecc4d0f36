/*
 * Loads a PVR image, plain or compressed, into one OpenGL texture. The whole file is read into a
 * buffer, the version 2 parser is tried first and the version 3 parser second. The one that
 * matches records size, format and a table of mipmap levels that point into the buffer. The upload
 * step then walks that table, halving the sides at each level. The table is usable only while the
 * buffer lives, so reading, unpacking and uploading have to run in that order inside one load.
 */
#include "textures/CCTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CCConfiguration.h"
#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"
#include "shaders/ccGLStateCache.h"
#include "support/ccUtils.h"
#include "support/zip_support/ZipUtils.h"

NS_CC_BEGIN

namespace {

const GLenum kGLBGRA = 0x80E1;
const GLenum kGLPVRTC4RGB = 0x8C00;
const GLenum kGLPVRTC2RGB = 0x8C01;
const GLenum kGLPVRTC4RGBA = 0x8C02;
const GLenum kGLPVRTC2RGBA = 0x8C03;
// Fills the format and type columns of the compressed rows, because glCompressedTexImage2D takes
// only an internal format.
const GLenum kNone = 0xFFFFFFFFu;

// Both header versions take up 52 bytes. In version 2 the pixels follow at once; in version 3 a
// metadata block of variable length comes in between.
const unsigned int kHeaderLength = 52;
const char gPVRTexIdentifier[5] = "PVR!";

// Row numbers of PVRTableFormats. The two lists must keep the same order, since the code tables
// below store these values and the parsers use them as plain indexes.
enum
{
    kRowBGRA8888,
    kRowRGBA8888,
    kRowRGBA4444,
    kRowRGBA5551,
    kRowRGB565,
    kRowRGB888,
    kRowA8,
    kRowL8,
    kRowLA88,
    kRowPVRTC2RGB,
    kRowPVRTC2RGBA,
    kRowPVRTC4RGB,
    kRowPVRTC4RGBA,
};

// Columns are internal format, format, type, bits per pixel, compressed, alpha and the engine's
// own format. The alpha column counts for version 3 files only, as the version 2 parser takes
// alpha from a mask in the header.
const ccPVRTexturePixelFormatInfo PVRTableFormats[] = {
    {GL_RGBA, kGLBGRA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kCCTexture2DPixelFormat_AI88},
    {kGLPVRTC2RGB, kNone, kNone, 2, true, false, kCCTexture2DPixelFormat_PVRTC2},
    {kGLPVRTC2RGBA, kNone, kNone, 2, true, true, kCCTexture2DPixelFormat_PVRTC2},
    {kGLPVRTC4RGB, kNone, kNone, 4, true, false, kCCTexture2DPixelFormat_PVRTC4},
    {kGLPVRTC4RGBA, kNone, kNone, 4, true, true, kCCTexture2DPixelFormat_PVRTC4},
};

struct V2Code
{
    uint32_t code;
    int row;
};

// Version 2 format codes in search order; the last two are PVRTC.
const V2Code v2_pixel_formathash[] = {
    {0x1A, kRowBGRA8888}, {0x12, kRowRGBA8888}, {0x10, kRowRGBA4444}, {0x11, kRowRGBA5551},
    {0x13, kRowRGB565},   {0x15, kRowRGB888},   {0x1B, kRowA8},       {0x16, kRowL8},
    {0x17, kRowLA88},     {0x18, kRowPVRTC2RGBA}, {0x19, kRowPVRTC4RGBA},
};
// Number of leading entries that are not PVRTC. Without PVRTC support the search stops here, so
// such a file is reported as unsupported. A new uncompressed entry belongs before the PVRTC ones
// and raises this count.
const size_t kV2Uncompressed = 9;

struct V3Code
{
    uint64_t code;
    int row;
};

// Version 3 pixel formats in search order; the last four are PVRTC.
const V3Code v3_pixel_formathash[] = {
    {0x0808080861726762ULL, kRowBGRA8888}, {0x0808080861626772ULL, kRowRGBA8888},
    {0x0404040461626772ULL, kRowRGBA4444}, {0x0105050561626772ULL, kRowRGBA5551},
    {0x0005060500626772ULL, kRowRGB565},   {0x0008080800626772ULL, kRowRGB888},
    {0x0000000800000061ULL, kRowA8},       {0x000000080000006CULL, kRowL8},
    {0x000008080000616CULL, kRowLA88},     {0ULL, kRowPVRTC2RGB},
    {1ULL, kRowPVRTC2RGBA},                {2ULL, kRowPVRTC4RGB},
    {3ULL, kRowPVRTC4RGBA},
};
// Plays the same part as kV2Uncompressed and has to grow with the uncompressed entries above it.
const size_t kV3Uncompressed = 9;

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters:
// the bytes 34 00 00 00 give 0x34. The caller must have checked that four bytes are there.
uint32_t readLE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t readLE64(const unsigned char* p)
{
    return static_cast<uint64_t>(readLE32(p)) | static_cast<uint64_t>(readLE32(p + 4)) << 32;
}

// Bytes of one level of w x h pixels: blocks across and down (at least 2 each) times the block size.
uint64_t levelSize(const ccPVRTexturePixelFormatInfo* info, unsigned int width, unsigned int height)
{
    // An uncompressed format counts each pixel as a block of area 1. The arithmetic is 64-bit, so
    // the products do not wrap at 32 bits.
    uint64_t area = 1, across = width, down = height;
    if (info->compressed && info->bpp == 2)
    {
        // A 2-bit block covers 8 x 4 pixels and a 4-bit block 4 x 4; both come to 8 bytes (32 * 2
        // / 8 and 16 * 4 / 8). A 64 x 64 level therefore takes 8 * 16 * 8 = 1024 bytes at 2 bits
        // and 16 * 16 * 8 = 2048 at 4.
        area = 32;
        across = width / 8;
        down = height / 4;
    }
    else if (info->compressed)
    {
        area = 16;
        across = width / 4;
        down = height / 4;
    }
    // PVRTC data has at least two blocks on each axis: an 8 x 8 level at 2 bits is one block
    // across, raised to 2, and two down, so 2 * 2 * 8 = 32 bytes.
    across = std::max<uint64_t>(across, 2);
    down = std::max<uint64_t>(down, 2);
    return across * down * (area * info->bpp / 8);
}

// Sides of zero or above the GPU's maximum are refused before anything is sized from them.
bool sidesAllowed(unsigned int width, unsigned int height)
{
    int max = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // A reported maximum of zero or less switches the upper limit off, while sides of zero are
    // still refused.
    if (width == 0 || height == 0 || (max > 0 && (width > static_cast<unsigned>(max) || height > static_cast<unsigned>(max))))
    {
        CCLog("ERROR: PVR texture size %ux%u is not supported", width, height);
        return false;
    }
    return true;
}

}  // namespace

CCTexturePVR::CCTexturePVR()
    : m_uNumberOfMipmaps(0), m_uWidth(0), m_uHeight(0), m_uName(0), m_bHasAlpha(false),
      m_bHasPremultipliedAlpha(false), m_bForcePremultipliedAlpha(false), m_bRetainName(false),
      m_eFormat(kCCTexture2DPixelFormat_Default), m_pPixelFormatInfo(nullptr)
{
    std::memset(m_asMipmaps, 0, sizeof(m_asMipmaps));
}

CCTexturePVR::~CCTexturePVR()
{
    // The texture is deleted with the loader unless retain name was set, so a caller that keeps
    // the GL name must set it before the last release.
    if (m_uName != 0 && !m_bRetainName)
    {
        ccGLDeleteTexture(m_uName);
    }
}

bool CCTexturePVR::addLevel(unsigned char* address, uint64_t length)
{
    // The table takes 15 levels, one fewer than its 16 slots, which agrees with the version 3
    // parser refusing a count of 16 or more.
    if (m_uNumberOfMipmaps >= CC_PVRMIPMAP_MAX - 1)
    {
        return false;
    }
    m_asMipmaps[m_uNumberOfMipmaps].address = address;
    // The cast loses nothing, because both parsers limit the length to what is left of a file
    // whose size is itself an unsigned int.
    m_asMipmaps[m_uNumberOfMipmaps].len = static_cast<unsigned int>(length);
    m_uNumberOfMipmaps++;
    return true;
}

// Parses the version 2 layout. The object's fields are not touched until the header checks have
// passed, so after a mismatch the same data can go straight to the version 3 parser.
bool CCTexturePVR::unpackPVRv2Data(unsigned char* data, unsigned int len)
{
    if (len < kHeaderLength)
    {
        return false;
    }
    // The identifier sits at byte 44, near the end of the header, which is why the length is
    // checked first. A mismatch is not logged, as the data may still be version 3.
    if (std::memcmp(data + 44, gPVRTexIdentifier, 4) != 0)
    {
        return false;
    }
    uint32_t height = readLE32(data + 4);
    uint32_t width = readLE32(data + 8);
    uint32_t flags = readLE32(data + 16);
    uint64_t dataLength = readLE32(data + 20);
    uint32_t alphaMask = readLE32(data + 40);

    if (flags & 0x10000)
    {
        CCLog("lantern: WARNING: Image is flipped. Regenerate it using PVRTexTool");
    }
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    // A power of two is its own next power of two: 256 stays 256 and passes, while 300 becomes 512
    // and is refused on a device without NPOT support.
    if (!configuration->supportsNPOT() && (ccNextPOT(width) != width || ccNextPOT(height) != height))
    {
        CCLog("lantern: ERROR: Loading an NPOT texture (%dx%d) but is not supported on this device", width, height);
        return false;
    }
    uint32_t formatCode = flags & 0xFF;
    size_t searched = configuration->supportsPVRTC() ? sizeof(v2_pixel_formathash) / sizeof(v2_pixel_formathash[0])
                                                     : kV2Uncompressed;
    const ccPVRTexturePixelFormatInfo* info = nullptr;
    for (size_t i = 0; i < searched; ++i)
    {
        if (v2_pixel_formathash[i].code == formatCode)
        {
            info = &PVRTableFormats[v2_pixel_formathash[i].row];
            break;
        }
    }
    if (!info)
    {
        CCLog("lantern: WARNING: Unsupported PVR Pixel Format: 0x%2x. Re-encode it with a OpenGL pixel format variant",
              formatCode);
        return false;
    }
    if (!sidesAllowed(width, height))
    {
        return false;
    }
    // The length check at the top keeps this subtraction from wrapping. After this test each
    // offset below dataLength lies inside the buffer.
    if (dataLength > len - kHeaderLength)
    {
        CCLog("ERROR: PVR data length %llu is longer than the file", static_cast<unsigned long long>(dataLength));
        return false;
    }
    // The info pointer refers into PVRTableFormats, so comparing addresses is enough to recognise
    // the row.
    if (info == &PVRTableFormats[kRowBGRA8888] && !configuration->supportsBGRA8888())
    {
        CCLog("lantern: TexturePVR. BGRA8888 not supported on this device");
        return false;
    }

    m_pPixelFormatInfo = info;
    m_uNumberOfMipmaps = 0;
    m_uWidth = width;
    m_uHeight = height;
    m_bHasAlpha = alphaMask != 0;
    m_eFormat = info->ccPixelFormat;

    // The data length, not a level count, decides how many levels are read. For 256 x 256 RGBA8888
    // with 327680 bytes, the first level takes 262144 and the 128 x 128 one 65536, which ends the
    // loop with two levels.
    uint64_t offset = 0;
    while (offset < dataLength)
    {
        uint64_t size = levelSize(info, width, height);
        uint64_t length = std::min(dataLength - offset, size);
        if (length < size)
        {
            // A level cut short would be read past its end: it and any later ones are dropped.
            CCLog("WARNING: PVR level %u is short (%llu of %llu bytes)", m_uNumberOfMipmaps,
                  static_cast<unsigned long long>(length), static_cast<unsigned long long>(size));
            break;
        }
        // The level keeps a pointer into the caller's buffer, not a copy, so that buffer has to
        // stay alive until createGLTexture is done.
        if (!addLevel(data + kHeaderLength + offset, length))
        {
            CCAssert(false, "TexturePVR: Maximum number of mipmaps reached. Increase the CC_PVRMIPMAP_MAX value");
            return false;
        }
        offset += length;
        // Each side stops at 1, so an 8 x 2 image goes on as 4 x 1, 2 x 1 and 1 x 1.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return true;
}

bool CCTexturePVR::unpackPVRv3Data(unsigned char* dataPointer, unsigned int dataLength)
{
    if (dataLength < kHeaderLength)
    {
        return false;
    }
    // The fourth byte must be the number 3, not the character '3'.
    if (dataPointer[0] != 'P' || dataPointer[1] != 'V' || dataPointer[2] != 'R' || dataPointer[3] != 3)
    {
        CCLog("lantern: WARNING: pvr file version mismatch");
        return false;
    }
    uint32_t flags = readLE32(dataPointer + 4);
    uint64_t pixelFormat = readLE64(dataPointer + 8);
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    size_t searched = configuration->supportsPVRTC() ? sizeof(v3_pixel_formathash) / sizeof(v3_pixel_formathash[0])
                                                     : kV3Uncompressed;
    const ccPVRTexturePixelFormatInfo* info = nullptr;
    for (size_t i = 0; i < searched; ++i)
    {
        if (v3_pixel_formathash[i].code == pixelFormat)
        {
            info = &PVRTableFormats[v3_pixel_formathash[i].row];
            break;
        }
    }
    if (!info)
    {
        CCLog("lantern: WARNING: unsupported pvr pixelformat: %lx", static_cast<unsigned long>(pixelFormat));
        return false;
    }
    // Fields are filled from here on while checks still follow, so their values mean nothing after
    // a false return.
    m_pPixelFormatInfo = info;
    m_bHasAlpha = info->alpha;
    m_eFormat = info->ccPixelFormat;
    // Set by this parser only: it tells users of the loader that the premultiplied flag below was
    // read from the file.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (flags & 0x02) != 0;

    uint32_t height = readLE32(dataPointer + 24);
    uint32_t width = readLE32(dataPointer + 28);
    uint32_t mipmapCount = readLE32(dataPointer + 44);
    // The metadata length at byte 48 is added in 64 bits so that a huge value cannot wrap past the
    // check below. With 15 bytes of metadata the pixels start at 52 + 15 = 67.
    uint64_t offset = static_cast<uint64_t>(kHeaderLength) + readLE32(dataPointer + 48);
    if (!sidesAllowed(width, height))
    {
        return false;
    }
    m_uWidth = width;
    m_uHeight = height;
    // Refusing 16 or more levels here means addLevel cannot find the table full in the loop below,
    // which is why its result is not looked at there.
    if (mipmapCount >= CC_PVRMIPMAP_MAX)
    {
        CCAssert(false, "TexturePVR: Maximum number of mimpaps reached. Increate the CC_PVRMIPMAP_MAX value");
        return false;
    }
    // Without this check dataLength - offset would wrap in the loop. An offset equal to the length
    // passes but yields no level.
    if (offset > dataLength)
    {
        CCAssert(false, "CCTexurePVR: Invalid lenght");
        return false;
    }
    if (info == &PVRTableFormats[kRowBGRA8888] && !configuration->supportsBGRA8888())
    {
        CCLog("lantern: TexturePVR. BGRA8888 not supported on this device");
        return false;
    }
    m_uNumberOfMipmaps = 0;
    for (uint32_t level = 0; level < mipmapCount; ++level)
    {
        uint64_t size = levelSize(info, width, height);
        uint64_t length = std::min(dataLength - offset, size);
        if (length < size)
        {
            CCLog("WARNING: PVR level %u is short (%llu of %llu bytes)", level,
                  static_cast<unsigned long long>(length), static_cast<unsigned long long>(size));
            // Levels stored before the short one are kept and still uploaded.
            break;
        }
        addLevel(dataPointer + offset, length);
        offset += length;
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return true;
}

// Uploads the levels the parsers recorded, so one of them must have succeeded and its buffer must
// still be alive. With an empty table it returns true and makes no texture; initWithContentsOfFile
// rules that case out first.
bool CCTexturePVR::createGLTexture()
{
    unsigned int width = m_uWidth;
    unsigned int height = m_uHeight;
    if (m_uNumberOfMipmaps > 0)
    {
        if (m_uName != 0)
        {
            ccGLDeleteTexture(m_uName);
        }
        // Rows are stored without padding. With GL's default alignment of 4, an RGB888 row of 3
        // pixels would be read as 12 bytes instead of 9.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenTextures(1, &m_uName);
        ccGLActiveTexture(0);
        ccGLBindTexture2D(m_uName);
        // A mipmap filter on a texture with a single level would leave it incomplete, and it would
        // not sample its image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    CHECK_GL_ERROR_DEBUG();

    const ccPVRTexturePixelFormatInfo* info = m_pPixelFormatInfo;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i)
    {
        unsigned char* data = m_asMipmaps[i].address;
        GLsizei dataLen = static_cast<GLsizei>(m_asMipmaps[i].len);
        if (info->compressed)
        {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info->internalFormat,
                                   static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, dataLen, data);
        }
        else
        {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(info->internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, info->format, info->type,
                         data);
        }
        if (i > 0 && (width != height || ccNextPOT(width) != width))
        {
            CCLog("lantern: TexturePVR. WARNING. Mipmap level %u is not squared. Texture won't render correctly. "
                  "width=%u != height=%u",
                  i, width, height);
        }
        // On failure the name stays in m_uName, where the destructor finds and deletes it.
        GLenum err = glGetError();
        if (err != GL_NO_ERROR)
        {
            CCLog("lantern: TexturePVR: Error uploading compressed texture level: %u . glError: 0x%04X", i, err);
            return false;
        }
        // This must halve the sides exactly as the parsers did, since they sized each level's
        // bytes from the same sequence.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return true;
}

bool CCTexturePVR::initWithContentsOfFile(const char* path)
{
    // A null path is turned into an empty string, because building a std::string from null is
    // undefined. The length of -1 set below then ends the load.
    std::string lowerCase = path ? path : "";
    std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    unsigned char* pvrdata = nullptr;
    bool fromMalloc = false;
    long pvrlen = 0;
    if (!path)
    {
        pvrlen = -1;
    }
    else if (lowerCase.find(".ccz") != std::string::npos)
    {
        // The extension is looked for anywhere in the lowercased path, and .ccz is tested before
        // .gz.
        pvrlen = ZipUtils::ccInflateCCZFile(path, &pvrdata);
        fromMalloc = true;
    }
    else if (lowerCase.find(".gz") != std::string::npos)
    {
        pvrlen = ZipUtils::ccInflateGZipFile(path, &pvrdata);
        fromMalloc = true;
    }
    else
    {
        unsigned long size = 0;
        pvrdata = CZHelperFunc::getFileData(path, "rb", &size);
        pvrlen = pvrdata ? static_cast<long>(size) : 0;
    }
    // Buffers from the inflaters are released with free and those of the plain reader with
    // delete[]. Each exit after reading goes through here, so that the two are not mixed.
    auto freeData = [&]() {
        if (fromMalloc)
        {
            std::free(pvrdata);
        }
        else
        {
            delete[] pvrdata;
        }
        pvrdata = nullptr;
    };
    // A negative length means there is no usable data, and a length above 32 bits would be cut by
    // the cast to unsigned int below.
    if (pvrlen < 0 || static_cast<unsigned long>(pvrlen) > 0xFFFFFFFFul)
    {
        freeData();
        return false;
    }

    // The parsers rely on this reset: version 2, for one, leaves both premultiplied flags alone
    // and so reports them as false.
    m_uNumberOfMipmaps = 0;
    m_uName = 0;
    m_uWidth = m_uHeight = 0;
    m_pPixelFormatInfo = nullptr;
    m_bHasAlpha = false;
    m_bHasPremultipliedAlpha = false;
    m_bForcePremultipliedAlpha = false;
    m_bRetainName = false;

    unsigned int length = static_cast<unsigned int>(pvrlen);
    bool unpacked = pvrdata && (unpackPVRv2Data(pvrdata, length) || unpackPVRv3Data(pvrdata, length));
    // A valid header without one whole level counts as unpacked, and createGLTexture would then
    // report success with no texture made.
    if (unpacked && m_uNumberOfMipmaps == 0)
    {
        CCLog("ERROR: PVR file %s holds no image", path);
        unpacked = false;
    }
    if (!unpacked || !createGLTexture())
    {
        freeData();
        return false;
    }
    // GL copied the pixels during the upload, so the buffer can go. The addresses in m_asMipmaps
    // are dangling from here on.
    freeData();
    return true;
}

NS_CC_END
