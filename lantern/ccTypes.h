#ifndef LANTERN_CCTYPES_H
#define LANTERN_CCTYPES_H

#include <cstdint>
#include <string>

#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** RGB colour, one byte per channel. */
typedef struct _ccColor3B
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
} ccColor3B;

/** RGBA colour, one byte per channel. */
typedef struct _ccColor4B
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
} ccColor4B;

/** RGBA colour, one float per channel (0 to 1 in range). */
typedef struct _ccColor4F
{
    float r;
    float g;
    float b;
    float a;
} ccColor4F;

static inline ccColor3B ccc3(uint8_t r, uint8_t g, uint8_t b)
{
    ccColor3B c = {r, g, b};
    return c;
}

static inline ccColor4B ccc4(uint8_t r, uint8_t g, uint8_t b, uint8_t o)
{
    ccColor4B c = {r, g, b, o};
    return c;
}

static inline ccColor4F ccc4f(float r, float g, float b, float a)
{
    ccColor4F c = {r, g, b, a};
    return c;
}

static const ccColor3B ccWHITE = {255, 255, 255};
static const ccColor3B ccGRAY = {166, 166, 166};
static const ccColor3B ccBLACK = {0, 0, 0};

static inline bool ccc3BEqual(const ccColor3B& col1, const ccColor3B& col2)
{
    return col1.r == col2.r && col1.g == col2.g && col1.b == col2.b;
}

/** Exact comparison, no tolerance. */
static inline bool ccc4FEqual(const ccColor4F& a, const ccColor4F& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

static inline ccColor4F ccc4FFromccc3B(const ccColor3B& c)
{
    ccColor4F c4 = {static_cast<float>(c.r / 255.0), static_cast<float>(c.g / 255.0),
                    static_cast<float>(c.b / 255.0), 1.f};
    return c4;
}

static inline ccColor4F ccc4FFromccc4B(const ccColor4B& c)
{
    ccColor4F c4 = {static_cast<float>(c.r / 255.0), static_cast<float>(c.g / 255.0),
                    static_cast<float>(c.b / 255.0), static_cast<float>(c.a / 255.0)};
    return c4;
}

/** Channel * 255, truncated toward zero; the low 8 bits are kept (no rounding, no clamping).
 *  Non-finite or huge channels give 0. */
static inline uint8_t ccColorByteFromFloat(float channel)
{
    double scaled = static_cast<double>(channel) * 255.0;
    if (!(scaled > -9.2e18 && scaled < 9.2e18))
    {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
}

static inline ccColor4B ccc4BFromccc4F(const ccColor4F& c)
{
    ccColor4B c4 = {ccColorByteFromFloat(c.r), ccColorByteFromFloat(c.g), ccColorByteFromFloat(c.b),
                    ccColorByteFromFloat(c.a)};
    return c4;
}

/** A 2-D float vertex. */
typedef struct _ccVertex2F
{
    float x;
    float y;
} ccVertex2F;

static inline ccVertex2F vertex2(float x, float y)
{
    ccVertex2F v = {x, y};
    return v;
}

/** A 3-D float vertex. */
typedef struct _ccVertex3F
{
    float x;
    float y;
    float z;
} ccVertex3F;

/** Texture coordinates. */
typedef struct _ccTex2F
{
    float u;
    float v;
} ccTex2F;

/** Four 3-D corners: bottom-left, bottom-right, top-left, top-right (48 bytes). */
typedef struct _ccQuad3
{
    ccVertex3F bl;
    ccVertex3F br;
    ccVertex3F tl;
    ccVertex3F tr;
} ccQuad3;

/** 2-D position, byte colour and texture coordinates (20 bytes). */
typedef struct _ccColorTexVertex2F
{
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
} ccColorTexVertex2F;

/** 3-D position, byte colour and texture coordinates (24 bytes). */
typedef struct _ccV3F_C4B_T2F
{
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
} ccV3F_C4B_T2F;

/** A textured, coloured quad: top-left, bottom-left, top-right, bottom-right (96 bytes). */
typedef struct _ccV3F_C4B_T2F_Quad
{
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
} ccV3F_C4B_T2F_Quad;

/** GL source and destination blend factors. */
typedef struct _ccBlendFunc
{
    unsigned int src;
    unsigned int dst;
} ccBlendFunc;

/** Horizontal alignment of text. The int base keeps any number a script stores defined. */
typedef enum : int
{
    kCCTextAlignmentLeft,
    kCCTextAlignmentCenter,
    kCCTextAlignmentRight,
} CCTextAlignment;

/** Vertical alignment of text. */
typedef enum : int
{
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom,
} CCVerticalTextAlignment;

/** Shadow of a system-font text; blur and opacity matter only while enabled. */
typedef struct _ccFontShadow
{
    _ccFontShadow() : m_shadowEnabled(false), m_shadowOffset(0, 0), m_shadowBlur(0), m_shadowOpacity(0) {}

    bool m_shadowEnabled;
    CCSize m_shadowOffset;
    float m_shadowBlur;
    float m_shadowOpacity;
} ccFontShadow;

/** Stroke of a system-font text; colour and size matter only while enabled. */
typedef struct _ccFontStroke
{
    _ccFontStroke() : m_strokeEnabled(false), m_strokeSize(0)
    {
        m_strokeColor.r = m_strokeColor.g = m_strokeColor.b = 0;
    }

    bool m_strokeEnabled;
    ccColor3B m_strokeColor;
    float m_strokeSize;
} ccFontStroke;

/** The whole style of a system-font text. */
typedef struct _ccFontDefinition
{
    _ccFontDefinition()
        : m_fontSize(0), m_alignment(kCCTextAlignmentCenter), m_vertAlignment(kCCVerticalTextAlignmentTop),
          m_dimensions(0, 0)
    {
        m_fontFillColor.r = m_fontFillColor.g = m_fontFillColor.b = 255;
    }

    std::string m_fontName;
    int m_fontSize;
    CCTextAlignment m_alignment;
    CCVerticalTextAlignment m_vertAlignment;
    CCSize m_dimensions;
    ccColor3B m_fontFillColor;
    ccFontShadow m_shadow;
    ccFontStroke m_stroke;
} ccFontDefinition;

NS_CC_END

#endif
