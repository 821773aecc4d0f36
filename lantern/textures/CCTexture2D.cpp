/*
 * Wraps one OpenGL texture: creates it from raw pixels, images, rendered text or PVR and ETC
 * files, sets its filtering, and draws it as a quad. Text is rendered to an image, images are
 * converted to the chosen pixel format, and both end in initWithData, which uploads them. The file
 * loaders instead take over a GL name that a helper has already created. The object owns its GL
 * name and deletes it on destruction or when loaded again. Two file-wide settings, the format for
 * images with alpha and the PVR premultiplied flag, apply to textures made after they are set.
 */
#include "textures/CCTexture2D.h"

#include <cstdint>
#include <new>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/ccUtils.h"
#include "textures/CCTextureETC.h"
#include "textures/CCTexturePVR.h"

NS_CC_BEGIN

// The format images with alpha are converted to.
static CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;

// Whether textures made from PVR files have premultiplied alpha.
static bool PVRHaveAlphaPremultiplied_ = false;

namespace {

// Pair of arguments glTexImage2D needs to understand the memory layout of a pixel format.
struct UploadFormat
{
    GLenum format;
    GLenum type;
};

// GL format and type of the uncompressed formats, by value.
const UploadFormat kUploadFormats[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_ALPHA, GL_UNSIGNED_BYTE},
    {GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
};

// True when rounding up to a power of two changes nothing: 64 stays 64, while 100 becomes 128.
bool isPowerOfTwo(unsigned int v)
{
    return ccNextPOT(v) == v;
}

// Converts 4-byte RGBA pixels (or 3-byte RGB ones) into the target format; null when the
// format needs no conversion or memory is short.
unsigned char* convertPixels(const unsigned char* in, size_t pixels, bool fourBytes, CCTexture2DPixelFormat fmt)
{
    // Distance between source pixels; the 16-bit branch accepts both layouts.
    const size_t step = fourBytes ? 4 : 3;
    unsigned char* out = nullptr;
    switch (fmt)
    {
    case kCCTexture2DPixelFormat_RGB565:
    case kCCTexture2DPixelFormat_RGBA4444:
    case kCCTexture2DPixelFormat_RGB5A1:
    {
        uint16_t* o = new (std::nothrow) uint16_t[pixels];
        if (!o)
        {
            return nullptr;
        }
        for (size_t i = 0; i < pixels; ++i, in += step)
        {
            // Pixels without an alpha byte count as fully opaque.
            unsigned r = in[0], g = in[1], b = in[2], a = fourBytes ? in[3] : 0xFF;
            uint16_t v;
            if (fmt == kCCTexture2DPixelFormat_RGB565)
            {
                // Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 31, 32, 0 and packs to
                // 0xFC00.
                v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            }
            else if (fmt == kCCTexture2DPixelFormat_RGBA4444)
            {
                // Keeps the top 4 bits of each channel: (255, 128, 0, 255) packs to 0xF80F.
                v = static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
            }
            else
            {
                // Five bits per colour and one of alpha, so alpha 128 and above turns opaque and
                // anything lower fully transparent: (255, 128, 0, 255) packs to 0xFC01.
                v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
            }
            o[i] = v;
        }
        out = reinterpret_cast<unsigned char*>(o);
        break;
    }
    case kCCTexture2DPixelFormat_A8:
        // There is no alpha to extract from 3-byte pixels.
        if (!fourBytes)
        {
            return nullptr;
        }
        out = new (std::nothrow) unsigned char[pixels];
        if (out)
        {
            for (size_t i = 0; i < pixels; ++i)
            {
                // Alpha is the fourth byte of each source pixel; the colour is dropped.
                out[i] = in[i * 4 + 3];
            }
        }
        break;
    case kCCTexture2DPixelFormat_RGB888:
        // 3-byte pixels already have this layout, so null tells the caller to upload the source as
        // it is.
        if (!fourBytes)
        {
            return nullptr;
        }
        out = new (std::nothrow) unsigned char[pixels * 3];
        if (out)
        {
            for (size_t i = 0; i < pixels; ++i)
            {
                out[i * 3] = in[i * 4];
                out[i * 3 + 1] = in[i * 4 + 1];
                out[i * 3 + 2] = in[i * 4 + 2];
            }
        }
        break;
    default:
        break;
    }
    return out;
}

}  // namespace

CCTexture2D::CCTexture2D()
    : m_ePixelFormat(kCCTexture2DPixelFormat_Default)
    , m_uPixelsWide(0)
    , m_uPixelsHigh(0)
    , m_uName(0)
    , m_fMaxS(0)
    , m_fMaxT(0)
    , m_tContentSize(0, 0)
    , m_bHasPremultipliedAlpha(false)
    , m_bHasMipmaps(false)
{
}

CCTexture2D::~CCTexture2D()
{
    // Name 0 means no texture has been created yet.
    if (m_uName)
    {
        ccGLDeleteTexture(m_uName);
    }
}

// Converts the stored pixel size to points: 200 pixels at a content scale of 2 give 100.
CCSize CCTexture2D::getContentSize()
{
    float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

void CCTexture2D::setShaderProgram(CCGLProgram* pShaderProgram)
{
    m_pShaderProgram.set(this, pShaderProgram, "CCTexture2D::setShaderProgram");
}

// Replaces any earlier texture with one of pixelsWide by pixelsHigh. contentSize is the used part
// in pixels and may be smaller than the texture. Rows must be tightly packed, without padding.
bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize)
{
    // Only the uncompressed formats have an entry in kUploadFormats. The unsigned cast also turns
    // a negative value into a large one, so it is refused as well.
    if (static_cast<unsigned>(pixelFormat) > kCCTexture2DPixelFormat_RGB5A1)
    {
        CCAssert(false, "NSInternalInconsistencyException");
        return false;
    }
    // RGB888 pixels are uploaded as 3 bytes each, whereas bitsPerPixelForFormat reports 32 for
    // that format.
    unsigned int bitsPerPixel =
        pixelFormat == kCCTexture2DPixelFormat_RGB888 ? 24 : bitsPerPixelForFormat(pixelFormat);
    unsigned int bytesPerRow = pixelsWide * bitsPerPixel / 8;
    // GL rounds each row's start up to this alignment, so it must divide the row length or rows
    // would be read skewed. An RGB888 row of 100 pixels is 300 bytes and gives 4; one of 101
    // pixels is 303 bytes and gives 1.
    GLint alignment = bytesPerRow % 8 == 0 ? 8 : bytesPerRow % 4 == 0 ? 4 : bytesPerRow % 2 == 0 ? 2 : 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    if (m_uName)
    {
        // Initialising the object again would otherwise leak the earlier GL texture.
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    glGenTextures(1, &m_uName);
    ccGLActiveTexture(0);
    ccGLBindTexture2D(m_uName);
    // GL's default minifying filter expects mipmaps; without them the texture would be incomplete,
    // so a plain filter is set at once.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping is what OpenGL ES 2 requires for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const UploadFormat& f = kUploadFormats[pixelFormat];
    // GL copies the pixels during the call, so data can be released afterwards. Null data reserves
    // storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.format), static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, f.format, f.type, data);

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // Texture coordinates of the content's far edge: 100 pixels of content in a texture 128 wide
    // give 0.78125.
    m_fMaxS = contentSize.width / static_cast<float>(pixelsWide);
    m_fMaxT = contentSize.height / static_cast<float>(pixelsHigh);
    // Reset on each upload; a caller that knows the pixels are premultiplied sets the flag after
    // this returns.
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CCTexture2D::initWithImage(CCImage* uiImage)
{
    if (!uiImage)
    {
        CCLog("lantern: CCTexture2D. Can't create Texture. UIImage is nil");
        return false;
    }
    unsigned int imageWidth = uiImage->getWidth();
    unsigned int imageHeight = uiImage->getHeight();
    unsigned int maxTextureSize = static_cast<unsigned int>(CCConfiguration::sharedConfiguration()->getMaxTextureSize());
    // Oversized images are refused, not scaled down.
    if (imageWidth > maxTextureSize || imageHeight > maxTextureSize)
    {
        CCLog("lantern: WARNING: Image (%u x %u) is bigger than the supported %u x %u", imageWidth, imageHeight,
              maxTextureSize, maxTextureSize);
        return false;
    }
    return initPremultipliedATextureWithImage(uiImage, imageWidth, imageHeight);
}

// Picks the upload format, converts when the source layout differs, and uploads. The image's data
// is read as 4 bytes per pixel when it has alpha and 3 when it does not.
bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height)
{
    bool hasAlpha = image->hasAlpha();
    CCTexture2DPixelFormat pixelFormat;
    if (hasAlpha)
    {
        // Images with alpha follow the file-wide default, so setDefaultAlphaPixelFormat has to be
        // called before loading.
        pixelFormat = g_defaultAlphaPixelFormat;
    }
    else
    {
        pixelFormat = image->getBitsPerComponent() >= 8 ? kCCTexture2DPixelFormat_RGB888
                                                        : kCCTexture2DPixelFormat_RGB565;
    }
    const unsigned char* source = image->getData();
    unsigned char* converted =
        convertPixels(source, static_cast<size_t>(width) * height, hasAlpha, pixelFormat);
    // convertPixels returns null both when nothing needs converting and when memory runs out. This
    // list, which must match the cases handled there, tells the two apart; a new conversion has to
    // be added in both places.
    bool needsConversion = pixelFormat == kCCTexture2DPixelFormat_RGB565 ||
                           pixelFormat == kCCTexture2DPixelFormat_RGBA4444 ||
                           pixelFormat == kCCTexture2DPixelFormat_RGB5A1 ||
                           (hasAlpha && (pixelFormat == kCCTexture2DPixelFormat_A8 ||
                                         pixelFormat == kCCTexture2DPixelFormat_RGB888));
    if (needsConversion && !converted)
    {
        CCLog("CCTexture2D. Out of memory converting a %u x %u image", width, height);
        return false;
    }
    CCSize imageSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    // The unconverted source is uploaded directly when it already has the right layout.
    bool ok = initWithData(converted ? converted : source, pixelFormat, width, height, imageSize);
    delete[] converted;
    if (!ok)
    {
        return false;
    }
    // Has to follow initWithData, which clears the flag.
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

// Renders the text into a temporary image with the definition's font, alignment, shadow and
// stroke, then uploads that image. Null arguments and unknown vertical alignments fail before any
// rendering.
bool CCTexture2D::initWithString(const char* text, ccFontDefinition* textDefinition)
{
    if (!text || !textDefinition)
    {
        return false;
    }
    // The alignment code holds the vertical part in its high hex digit and the horizontal part in
    // its low one: centred both ways is 0x30 | 0x3 = 0x33, and top left is 0x11.
    unsigned int vertical;
    switch (textDefinition->m_vertAlignment)
    {
    case kCCVerticalTextAlignmentTop:
        vertical = 0x10;
        break;
    case kCCVerticalTextAlignmentCenter:
        vertical = 0x30;
        break;
    case kCCVerticalTextAlignmentBottom:
        vertical = 0x20;
        break;
    default:
        CCAssert(false, "Not supported alignment format!");
        return false;
    }
    // Whatever is neither left nor centre is treated as right.
    unsigned int horizontal = textDefinition->m_alignment == kCCTextAlignmentLeft     ? 0x1
                              : textDefinition->m_alignment == kCCTextAlignmentCenter ? 0x3
                                                                                      : 0x2;
    CCImage::ETextAlign align = static_cast<CCImage::ETextAlign>(vertical | horizontal);

    const ccFontShadow& shadow = textDefinition->m_shadow;
    // A disabled shadow passes zeros, so leftover values in the definition have no effect; the
    // stroke below works the same way.
    bool shadowEnabled = shadow.m_shadowEnabled;
    float shadowDX = shadowEnabled ? shadow.m_shadowOffset.width : 0.0f;
    float shadowDY = shadowEnabled ? shadow.m_shadowOffset.height : 0.0f;
    float shadowOpacity = shadowEnabled ? shadow.m_shadowOpacity : 0.0f;
    float shadowBlur = shadowEnabled ? shadow.m_shadowBlur : 0.0f;

    const ccFontStroke& stroke = textDefinition->m_stroke;
    bool strokeEnabled = stroke.m_strokeEnabled;
    // Colour bytes 0 to 255 become fractions from 0 to 1, so 128 is about 0.5.
    float strokeR = strokeEnabled ? stroke.m_strokeColor.r / 255.0f : 0.0f;
    float strokeG = strokeEnabled ? stroke.m_strokeColor.g / 255.0f : 0.0f;
    float strokeB = strokeEnabled ? stroke.m_strokeColor.b / 255.0f : 0.0f;
    float strokeSize = strokeEnabled ? stroke.m_strokeSize : 0.0f;

    const ccColor3B& fill = textDefinition->m_fontFillColor;
    // The scoped reference releases the image when the method returns, by which time the pixels
    // have been uploaded.
    CCScopedRef<CCImage> image = ccScopedIfInit<CCImage>([&](CCImage* p) {
        return p->initWithStringShadowStroke(
            text, ccSaturatingInt(textDefinition->m_dimensions.width),
            ccSaturatingInt(textDefinition->m_dimensions.height), align, textDefinition->m_fontName.c_str(),
            textDefinition->m_fontSize, fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f, shadowEnabled, shadowDX,
            shadowDY, shadowOpacity, shadowBlur, strokeEnabled, strokeR, strokeG, strokeB, strokeSize);
    });
    return image && initWithImage(image.get());
}

// Takes over the GL texture that the PVR loader created, along with its size, format and mipmap
// state. If loading fails, the current texture is left as it was.
bool CCTexture2D::initWithPVRFile(const char* file)
{
    CCScopedRef<CCTexturePVR> pvr =
        ccScopedIfInit<CCTexturePVR>([&](CCTexturePVR* p) { return p->initWithContentsOfFile(file); });
    if (!pvr)
    {
        CCLog("lantern: Couldn't load PVR image %s", file);
        return false;
    }
    // Must come before pvr goes out of scope: the loader is told to keep the GL name alive, and
    // this object deletes it from now on.
    pvr->setRetainName(true);
    if (m_uName)
    {
        ccGLDeleteTexture(m_uName);
    }
    m_uName = pvr->getName();
    // The content fills the whole texture, so the coordinates run to 1.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    // Taken from the file-wide flag at load time; changing the flag later does not alter textures
    // already loaded.
    m_bHasPremultipliedAlpha = PVRHaveAlphaPremultiplied_;
    m_ePixelFormat = pvr->getFormat();
    // A count of 1 is just the base image; more than one lets the filter setters choose mipmap
    // filters.
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    return true;
}

// Works like the PVR loader, but the result is recorded as RGB888 without premultiplied alpha or
// mipmaps.
bool CCTexture2D::initWithETCFile(const char* file)
{
    CCScopedRef<CCTextureETC> etc = ccScopedIfInit<CCTextureETC>([&](CCTextureETC* p) { return p->initWithFile(file); });
    if (!etc)
    {
        CCLog("lantern: Couldn't load ETC image %s", file);
        return false;
    }
    etc->setRetainName(true);
    if (m_uName)
    {
        ccGLDeleteTexture(m_uName);
    }
    m_uName = etc->getName();
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = etc->getWidth();
    m_uPixelsHigh = etc->getHeight();
    m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_bHasPremultipliedAlpha = false;
    m_ePixelFormat = kCCTexture2DPixelFormat_RGB888;
    m_bHasMipmaps = false;
    return true;
}

// glTexParameteri and glGenerateMipmap act on the bound texture, so each method that changes this
// one calls this first.
void CCTexture2D::bindForChange()
{
    ccGLActiveTexture(0);
    ccGLBindTexture2D(m_uName);
}

void CCTexture2D::setTexParameters(ccTexParams* texParams)
{
    CCAssertOrReturn(texParams != nullptr, "texParams must not be NULL");
    // Each axis is checked by itself: a 100 x 64 texture must clamp horizontally but may repeat
    // vertically.
    bool wrapOk = (isPowerOfTwo(m_uPixelsWide) || texParams->wrapS == GL_CLAMP_TO_EDGE) &&
                  (isPowerOfTwo(m_uPixelsHigh) || texParams->wrapT == GL_CLAMP_TO_EDGE);
    CCAssertOrReturn(wrapOk, "GL_CLAMP_TO_EDGE should be used in NPOT dimensions");
    bindForChange();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams->minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams->magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams->wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams->wrapT));
}

// Smooth scaling. With mipmaps, the nearest level is chosen and filtered linearly inside; a mipmap
// filter on a texture without them would leave it incomplete.
void CCTexture2D::setAntiAliasTexParameters()
{
    bindForChange();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Hard pixel edges: nearest sampling, again using a mipmap filter only when the levels exist.
void CCTexture2D::setAliasTexParameters()
{
    bindForChange();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void CCTexture2D::generateMipmap()
{
    // OpenGL ES 2 cannot generate mipmaps for other sizes.
    CCAssertOrReturn(isPowerOfTwo(m_uPixelsWide) && isPowerOfTwo(m_uPixelsHigh),
                     "Mipmap texture only works in POT textures");
    bindForChange();
    glGenerateMipmap(GL_TEXTURE_2D);
    // The current filter stays as it is; call one of the alias setters or setTexParameters
    // afterwards for the new levels to be used.
    m_bHasMipmaps = true;
}

// Draws four corners given as x, y pairs in the order bottom left, bottom right, top left, top
// right, with y pointing up. The content's part of the texture is stretched over them.
void CCTexture2D::drawQuad(const GLfloat* vertices)
{
    // Textures made from PVR or ETC files get the plain textured program on first draw.
    if (!m_pShaderProgram)
    {
        setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
        if (!m_pShaderProgram)
        {
            return;
        }
    }
    // The first uploaded row lies at t = 0, so the bottom corners take m_fMaxT and the image
    // stands upright.
    const GLfloat coordinates[] = {0.0f, m_fMaxT, m_fMaxS, m_fMaxT, 0.0f, 0.0f, m_fMaxS, 0.0f};
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBindTexture2D(m_uName);
    // Both arrays are in client memory, so no buffer object may be bound to GL_ARRAY_BUFFER here;
    // GL reads them during the draw call.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void CCTexture2D::drawAtPoint(const CCPoint& point)
{
    // Texture size times the far coordinate gives back the content size: 128 * 0.78125 = 100. The
    // quad is measured in pixels, without the content scale.
    GLfloat width = static_cast<GLfloat>(m_uPixelsWide) * m_fMaxS;
    GLfloat height = static_cast<GLfloat>(m_uPixelsHigh) * m_fMaxT;
    const GLfloat vertices[] = {point.x,         point.y,          width + point.x, point.y,
                                point.x,         height + point.y, width + point.x, height + point.y};
    drawQuad(vertices);
}

void CCTexture2D::drawInRect(const CCRect& rect)
{
    const GLfloat vertices[] = {rect.origin.x,
                                rect.origin.y,
                                rect.origin.x + rect.size.width,
                                rect.origin.y,
                                rect.origin.x,
                                rect.origin.y + rect.size.height,
                                rect.origin.x + rect.size.width,
                                rect.origin.y + rect.size.height};
    drawQuad(vertices);
}

// Covers the compressed formats too, where a pixel takes 4 or 2 bits.
unsigned int CCTexture2D::bitsPerPixelForFormat(CCTexture2DPixelFormat format)
{
    switch (format)
    {
    case kCCTexture2DPixelFormat_RGBA8888:
    case kCCTexture2DPixelFormat_RGB888:
        return 32;
    case kCCTexture2DPixelFormat_RGB565:
    case kCCTexture2DPixelFormat_AI88:
    case kCCTexture2DPixelFormat_RGBA4444:
    case kCCTexture2DPixelFormat_RGB5A1:
        return 16;
    case kCCTexture2DPixelFormat_A8:
    case kCCTexture2DPixelFormat_I8:
        return 8;
    case kCCTexture2DPixelFormat_PVRTC4:
        return 4;
    case kCCTexture2DPixelFormat_PVRTC2:
        return 2;
    }
    // Reached only for a value outside the listed formats.
    CCAssert(false, "unrecognized pixel format");
    return 0xFFFFFFFFu;
}

unsigned int CCTexture2D::bitsPerPixelForFormat()
{
    return bitsPerPixelForFormat(m_ePixelFormat);
}

const char* CCTexture2D::stringForFormat()
{
    // Indexed by the format's value, so the order must follow the enum; a value past the end gives
    // null.
    static const char* const kNames[] = {"RGBA8888", "RGB888", "RGB565",   "A8",     "I8",
                                         "AI88",     "RGBA4444", "RGB5A1", "PVRTC4", "PVRTC2"};
    unsigned int f = static_cast<unsigned int>(m_ePixelFormat);
    return f < sizeof(kNames) / sizeof(kNames[0]) ? kNames[f] : nullptr;
}

// Affects only images with alpha that are loaded afterwards; existing textures keep their format.
void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format)
{
    g_defaultAlphaPixelFormat = format;
}

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat()
{
    return g_defaultAlphaPixelFormat;
}

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    PVRHaveAlphaPremultiplied_ = haveAlphaPremultiplied;
}

NS_CC_END
