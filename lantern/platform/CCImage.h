#ifndef LANTERN_PLATFORM_CCIMAGE_H
#define LANTERN_PLATFORM_CCIMAGE_H

#include "ccTypes.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

typedef enum
{
    kFmtJpg = 0,
    kFmtPng,
    kFmtTiff,
    kFmtWebp,
    kFmtRawData,
    kFmtUnKnown
} EImageFormat;

/**
 * A decoded bitmap of 8-bit RGBA pixels, rows from the top down. Sizes are limited by
 * ccDecodeLimits (at most 65,535 in either direction).
 */
class CCImage : public CCObject
{
public:
    CCImage();
    virtual ~CCImage();

    /** Alignment of rendered text: low nibble horizontal, high nibble vertical. */
    typedef enum
    {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    } ETextAlign;

    /** Resolves the path through the file utilities, reads it and decodes it. */
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);

    /** The same for a full path, without resolving it again (safe on loader threads). */
    bool initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType = kFmtPng);

    /** Decodes encoded bytes (PNG, JPEG, TIFF by content; WebP) or copies raw RGBA pixels
     *  of the given size. False for bad, truncated, short or over-limit input; the image is
     *  then empty. */
    bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0,
                           int nHeight = 0, int nBitsPerComponent = 8);

    /** The largest text size the rasteriser draws, in pixels. */
    static const int kMaxTextSize = 65535;

    /** Renders UTF-8 text into a premultiplied bitmap: box 0 = unconstrained side, the font
     *  by name or file (unknown names fall back to the default font), wrapping at the box
     *  width, fill tint, optional stroke and shadow. False for null text or font name, no
     *  usable font, or a bitmap over 65,535 in either direction. */
    bool initWithStringShadowStroke(const char* pText, int nWidth = 0, int nHeight = 0,
                                    ETextAlign eAlignMask = kAlignCenter, const char* pFontName = nullptr,
                                    int nSize = 0, float textTintR = 1, float textTintG = 1, float textTintB = 1,
                                    bool shadow = false, float shadowOffsetX = 0.0f, float shadowOffsetY = 0.0f,
                                    float shadowOpacity = 0.0f, float shadowBlur = 0.0f, bool stroke = false,
                                    float strokeR = 1, float strokeG = 1, float strokeB = 1, float strokeSize = 1);

    unsigned char* getData() { return m_pData; }
    bool hasAlpha() { return m_bHasAlpha; }
    bool isPremultipliedAlpha() { return m_bPreMulti; }

    /** Writes PNG when the path contains ".png", else JPEG. False when there is nothing to
     *  write or encoding or writing fails; the file is replaced atomically. */
    bool saveToFile(const char* pszFilePath, bool bIsToRGB = true);

    /** The pixel at 1-based (x, y); (0, 0, 0, 0) outside the image. */
    ccColor4B getColor4B(float x, float y);
    ccColor4F getColor4F(float x, float y);

    virtual unsigned short getWidth() const { return m_nWidth; }
    virtual unsigned short getHeight() const { return m_nHeight; }
    virtual int getBitsPerComponent() const { return m_nBitsPerComponent; }

protected:
    bool _initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight, int nBitsPerComponent,
                          bool bPreMulti);
    bool _initWithWebpData(void* pData, int nDataLen);
    bool initWithFileBytes(const char* path, EImageFormat imageType);

    /** Drops the buffer and zeroes the fields. */
    void reset();

    unsigned short m_nWidth;
    unsigned short m_nHeight;
    int m_nBitsPerComponent;
    unsigned char* m_pData;
    bool m_bHasAlpha;
    bool m_bPreMulti;

private:
    CCImage(const CCImage&);
    CCImage& operator=(const CCImage&);
};

NS_CC_END

#endif
