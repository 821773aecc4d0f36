/*
 * Fills an RGBA bitmap from encoded bytes, raw pixels or rendered text, reads single pixels from
 * it and saves it as PNG or JPEG. Both file loaders go through initWithFileBytes to
 * initWithImageData, which picks the raw copy, the WebP decoder or detection by content. Each
 * public init starts with reset, and the fields are filled only once the pixels exist, so a failed
 * init leaves an empty image. The object owns m_pData, a new[] array with four bytes per pixel and
 * no padding between rows.
 */
#include "platform/CCImage.h"

#include <webp/decode.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostFiles.h"
#include "platform/linux/HostJpegCodec.h"
#include "platform/linux/HostPngCodec.h"
#include "platform/linux/HostTextRenderer.h"
#include "platform/linux/HostTiffCodec.h"
#include "support/ccDecodeLimits.h"

NS_CC_BEGIN

using host::HostImageBuffer;

// Decodes by content whatever the platform reads: PNG, JPEG, TIFF.
static bool _initWithData(const unsigned char* data, size_t length, HostImageBuffer* out)
{
    // The caller's format plays no part here: JPEG bytes announced as kFmtPng are still decoded as
    // JPEG. Unrecognised content ends in false.
    if (host::HostPngCodec::isPng(data, length))
    {
        return host::HostPngCodec::decode(data, length, out);
    }
    if (host::HostJpegCodec::isJpeg(data, length))
    {
        return host::HostJpegCodec::decode(data, length, out);
    }
    if (host::HostTiffCodec::isTiff(data, length))
    {
        return host::HostTiffCodec::decode(data, length, out);
    }
    return false;
}

CCImage::CCImage()
    : m_nWidth(0)
    , m_nHeight(0)
    , m_nBitsPerComponent(0)
    , m_pData(nullptr)
    , m_bHasAlpha(false)
    , m_bPreMulti(false)
{
}

CCImage::~CCImage()
{
    CC_SAFE_DELETE_ARRAY(m_pData);
}

// The macro also nulls the pointer, so an init that fails afterwards leaves nothing for the
// destructor to free twice. It uses delete[], so whatever is stored in m_pData must come from
// new[].
void CCImage::reset()
{
    CC_SAFE_DELETE_ARRAY(m_pData);
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = false;
    m_bPreMulti = false;
}

bool CCImage::initWithImageData(void* pData, int nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent)
{
    // Frees the old pixels first, so pData must not point into this image's own buffer.
    reset();
    if (!pData || nDataLen <= 0)
    {
        return false;
    }
    if (eFmt == kFmtRawData)
    {
        return _initWithRawData(pData, nDataLen, nWidth, nHeight, nBitsPerComponent, false);
    }
    if (eFmt == kFmtWebp)
    {
        return _initWithWebpData(pData, nDataLen);
    }

    HostImageBuffer decoded;
    // The size check has to come before the casts below: a width of 65,536 would turn into 0 as an
    // unsigned short.
    if (!_initWithData(static_cast<const unsigned char*>(pData), static_cast<size_t>(nDataLen), &decoded) ||
        !ccDecodeImageSizeAllowed(decoded.width, decoded.height))
    {
        return false;
    }
    m_nWidth = static_cast<unsigned short>(decoded.width);
    m_nHeight = static_cast<unsigned short>(decoded.height);
    m_nBitsPerComponent = 8;
    // Says that the buffer has an alpha channel, not that the source had one. An opaque source
    // shows only in m_bPreMulti: it ends up with hasAlpha true and isPremultipliedAlpha false.
    m_bHasAlpha = true;
    m_bPreMulti = decoded.sourceHasAlpha;
    // Ownership of the pixels passes from the decode buffer to this image.
    m_pData = decoded.release();
    return true;
}

bool CCImage::initWithImageFile(const char* strPath, EImageFormat imageType)
{
    reset();
    if (!strPath)
    {
        return false;
    }
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(strPath);
    return initWithFileBytes(fullPath.c_str(), imageType);
}

bool CCImage::initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType)
{
    reset();
    // A relative path would make the file utilities consult their lookup caches.
    if (!fullpath || fullpath[0] != '/')
    {
        return false;
    }
    return initWithFileBytes(fullpath, imageType);
}

// Common end of both file loaders, which have already called reset. No dimensions are passed on,
// so kFmtRawData always fails here: the raw path rejects a width of 0.
bool CCImage::initWithFileBytes(const char* path, EImageFormat imageType)
{
    // Checks the file size before any of the file is read into memory.
    if (!ccImageFileSizeAllowed(path))
    {
        return false;
    }
    unsigned long size = 0;
    unsigned char* buffer = CZHelperFunc::getFileData(path, "rb", &size);
    // The length is compared with the largest int first, as the cast would otherwise turn a bigger
    // size into a wrong or negative one.
    bool ok = buffer && size <= 0x7FFFFFFFul && initWithImageData(buffer, static_cast<int>(size), imageType);
    // The encoded bytes are released on success too, because the image keeps its own pixels. On a
    // failed read this deletes null, which does nothing.
    delete[] buffer;
    return ok;
}

// Copies the pixels, so the caller keeps pData. bPreMulti is ignored, and m_bPreMulti stays false
// from reset.
bool CCImage::_initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight, int nBitsPerComponent,
                               bool bPreMulti)
{
    CC_UNUSED_PARAM(bPreMulti);
    if (nWidth <= 0 || nHeight <= 0 || !ccDecodeImageSizeAllowed(nWidth, nHeight))
    {
        return false;
    }
    // Widened before multiplying: 30,000 x 20,000 x 4 is 2,400,000,000, more than a 32-bit int
    // holds.
    size_t size = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    // Too little data is refused, as memcpy would read past its end; surplus bytes are ignored.
    if (nDatalen < 0 || static_cast<size_t>(nDatalen) < size)
    {
        return false;
    }
    m_pData = new (std::nothrow) unsigned char[size];
    if (!m_pData)
    {
        return false;
    }
    memcpy(m_pData, pData, size);
    // Stored as passed in. It has no influence on the copy, which assumes four bytes per pixel.
    m_nBitsPerComponent = nBitsPerComponent;
    m_nHeight = static_cast<unsigned short>(nHeight);
    m_nWidth = static_cast<unsigned short>(nWidth);
    m_bHasAlpha = true;
    return true;
}

// Reads the dimensions from the header first, so the size can be checked and the buffer allocated
// before decoding. The decoder then writes straight into that buffer, which becomes m_pData
// without another copy.
bool CCImage::_initWithWebpData(void* pData, int nDataLen)
{
    WebPDecoderConfig config;
    // Zero means that the library and the header it was compiled against do not match.
    if (WebPInitDecoderConfig(&config) == 0)
    {
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(pData);
    if (WebPGetFeatures(bytes, static_cast<size_t>(nDataLen), &config.input) != VP8_STATUS_OK)
    {
        return false;
    }
    int width = config.input.width;
    int height = config.input.height;
    if (width <= 0 || height <= 0 || !ccDecodeImageSizeAllowed(width, height))
    {
        return false;
    }
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    unsigned char* pixels = new (std::nothrow) unsigned char[size];
    if (!pixels)
    {
        return false;
    }
    // MODE_RGBA yields colours not multiplied by alpha, which fits m_bPreMulti staying false.
    config.output.colorspace = MODE_RGBA;
    config.output.u.RGBA.rgba = pixels;
    // Bytes per row without padding, as getColor4B and saveToFile expect: 400 for a width of 100.
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = size;
    // Marks the pixels as ours. WebPFreeDecBuffer then leaves them alone, so the failure branch
    // needs its own delete[], and on success they remain valid for m_pData.
    config.output.is_external_memory = 1;
    if (WebPDecode(bytes, static_cast<size_t>(nDataLen), &config) != VP8_STATUS_OK)
    {
        WebPFreeDecBuffer(&config.output);
        delete[] pixels;
        return false;
    }
    WebPFreeDecBuffer(&config.output);
    m_nBitsPerComponent = 8;
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_bHasAlpha = true;
    m_pData = pixels;
    return true;
}

// Packs the text settings into one style for the shared renderer and takes over the bitmap it
// produces.
bool CCImage::initWithStringShadowStroke(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask,
                                         const char* pFontName, int nSize, float textTintR, float textTintG,
                                         float textTintB, bool shadow, float shadowOffsetX, float shadowOffsetY,
                                         float shadowOpacity, float shadowBlur, bool stroke, float strokeR,
                                         float strokeG, float strokeB, float strokeSize)
{
    reset();
    host::HostTextStyle style;
    style.tintR = textTintR;
    style.tintG = textTintG;
    style.tintB = textTintB;
    style.shadow = shadow;
    style.shadowOffsetX = shadowOffsetX;
    style.shadowOffsetY = shadowOffsetY;
    style.shadowBlur = shadowBlur;
    style.stroke = stroke;
    style.strokeR = strokeR;
    style.strokeG = strokeG;
    style.strokeB = strokeB;
    style.strokeSize = strokeSize;
    (void)shadowOpacity;  // the shadow colour is fixed
    HostImageBuffer buffer;
    if (!host::HostTextRenderer::shared().render(pText, nWidth, nHeight, eAlignMask, pFontName, nSize, style,
                                                 &buffer))
    {
        return false;
    }
    // The final size comes from the renderer, not from nWidth and nHeight, which may be 0. The
    // casts depend on render refusing bitmaps over 65,535 on a side.
    m_nWidth = static_cast<unsigned short>(buffer.width);
    m_nHeight = static_cast<unsigned short>(buffer.height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = true;
    m_pData = buffer.release();
    return true;
}

// Alpha is kept only for a PNG path with bIsToRGB false; other combinations go through the
// three-byte copy. The default argument is true, so a plain call drops alpha.
bool CCImage::saveToFile(const char* pszFilePath, bool bIsToRGB)
{
    if (!pszFilePath || !m_pData || m_nWidth == 0 || m_nHeight == 0)
    {
        return false;
    }
    std::string path(pszFilePath);
    // Matches anywhere in the path and with exact case: "shot.png.tmp" is written as PNG,
    // "shot.PNG" as JPEG.
    bool png = path.find(".png") != std::string::npos;
    std::vector<unsigned char> encoded;
    bool ok;
    if (png && m_bHasAlpha && !bIsToRGB)
    {
        ok = host::HostPngCodec::encode(m_pData, m_nWidth, m_nHeight, true, &encoded);
    }
    else
    {
        size_t count = static_cast<size_t>(m_nWidth) * m_nHeight;
        std::vector<unsigned char> rgb(count * 3);
        // Drops every fourth byte: pixel 2 moves from bytes 8 to 10 to bytes 6 to 8, and its alpha
        // at byte 11 is skipped. Colours are not divided by alpha, so premultiplied pixels keep
        // their darkened values.
        for (size_t i = 0; i < count; i++)
        {
            rgb[i * 3] = m_pData[i * 4];
            rgb[i * 3 + 1] = m_pData[i * 4 + 1];
            rgb[i * 3 + 2] = m_pData[i * 4 + 2];
        }
        ok = png ? host::HostPngCodec::encode(rgb.data(), m_nWidth, m_nHeight, false, &encoded)
                 : host::HostJpegCodec::encode(rgb.data(), m_nWidth, m_nHeight, 100, &encoded);
    }
    if (!ok || encoded.empty())
    {
        CCLog("CCImage: cannot encode %s", pszFilePath);
        return false;
    }
    // Reached only with a complete encoding, so an encoding failure leaves an existing file
    // untouched.
    if (!host::HostFiles::writeAtomically(path, encoded.data(), encoded.size()))
    {
        CCLog("CCImage: cannot write %s", pszFilePath);
        return false;
    }
    return true;
}

ccColor4B CCImage::getColor4B(float x, float y)
{
    ccColor4B color = {0, 0, 0, 0};
    unsigned int width = getWidth();
    // Compared as floats first: NaN and huge values never reach the integer conversion.
    if (!m_pData || !(x >= 1.0f && x < width + 1.0f && y >= 1.0f && y < m_nHeight + 1.0f))
    {
        return color;
    }
    // Fractions are cut off before the shift to 0-based. With a width of 10, (3.7, 2) gives column
    // 2, row 1 and byte offset (1 x 10 + 2) x 4 = 48.
    unsigned int column = static_cast<unsigned int>(x) - 1;
    unsigned int row = static_cast<unsigned int>(y) - 1;
    const unsigned char* p = m_pData + (static_cast<size_t>(row) * width + column) * 4;
    color.r = p[0];
    color.g = p[1];
    color.b = p[2];
    color.a = p[3];
    return color;
}

// Follows the same 1-based coordinates and range check, so a point outside the image gives zeros
// here too.
ccColor4F CCImage::getColor4F(float x, float y)
{
    return ccc4FFromccc4B(getColor4B(x, y));
}

NS_CC_END
