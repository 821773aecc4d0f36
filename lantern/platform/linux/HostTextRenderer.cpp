/*
 * Turns UTF-8 text into measured sizes or RGBA bitmaps with FreeType, finding fonts through the
 * game's files and fontconfig. Measuring, span search and drawing all begin with facesFor(), which
 * resolves the font and sets the pixel size; measuring and drawing then decode the text to code
 * points and let layout() cut them into lines. Faces, font matches and reported names are cached
 * in the object without a lock here. A cached face keeps the size of its last user, so facesFor()
 * has to run before any metric is read.
 */
#include "platform/linux/HostTextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_ADVANCES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <strings.h>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostFiles.h"
#include "support/ConvertUTF/ConvertUTF.h"
#include "support/ccDecodeLimits.h"
#include "support/ccUTF8.h"

namespace lantern {
namespace host {

// The last resort of resolveFont(), matched loosely, so fontconfig may answer with another family.
const char* const HostTextRenderer::kDefaultFamily = "DejaVu Sans";
// Asked for glyphs the chosen font lacks. It is matched strictly and text is drawn without it when
// it is not installed.
const char* const HostTextRenderer::kCJKFamily = "Noto Sans CJK SC";

namespace {

const float kMaxTextOffset = 65536.0f;

// The families the engine's labels, widgets, controls and layout reader use when the game
// names none (the last is the layout reader's).
const char* const kEngineDefaultFamilies[] = {"Helvetica", "Thonburi", "Marker Felt", "Arial", "CourierNewPSMT",
                                              "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91"};

// The comparison is case-sensitive and only decides how loudly resolveFont() reports a missing
// font, not which font is used.
bool isEngineDefaultFamily(const std::string& name)
{
    return std::any_of(std::begin(kEngineDefaultFamilies), std::end(kEngineDefaultFamilies),
                       [&](const char* family) { return name == family; });
}

// Code points of the text up to its zero byte; ill-formed sequences are U+FFFD.
void decodeUtf8(const char* text, std::vector<unsigned long>* out)
{
    const UTF8* p = reinterpret_cast<const UTF8*>(text);
    const UTF8* end = p + strlen(text);
    // One slot per byte is enough, since a character takes at least one byte.
    out->reserve(static_cast<size_t>(end - p));
    while (p < end)
    {
        out->push_back(decodeUTF8Lenient(&p, end));
    }
}

// A no-break space is not counted, so layout() neither breaks after it nor trims it at a line's
// end.
bool isSpace(unsigned long c) { return c == ' ' || c == '\t'; }

// Ideographic scripts break between any two characters.
bool isIdeographic(unsigned long c)
{
    // The ranges also take in kana, Hangul syllables, CJK punctuation and full-width forms, so a
    // line may also break before an ideographic full stop (U+3002).
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Last path component without its extension.
std::string reducedName(const std::string& name)
{
    // "fonts/Foo.ttf" gives "Foo" and ".hidden" stays whole. A family name with a dot in it is cut
    // as well: "A.B" gives "A".
    size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

bool hasFontExtension(const std::string& name)
{
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
    {
        return false;
    }
    std::string ext = name.substr(dot + 1);
    return strcasecmp(ext.c_str(), "ttf") == 0 || strcasecmp(ext.c_str(), "otf") == 0 ||
           strcasecmp(ext.c_str(), "ttc") == 0;
}

// Coverage plane of the bitmap size; glyphs combine by maximum.
struct Plane
{
    // Taking the maximum keeps overlapping edges of neighbouring glyphs from adding up to a darker
    // seam. A plane of 0 by 0 is valid and blit() then draws nothing.
    int width, height;
    std::vector<unsigned char> a;
    Plane(int w, int h) : width(w), height(h), a(static_cast<size_t>(w) * h, 0) {}

    // left and top place the bitmap's upper left corner, with y growing downwards. Parts outside
    // the plane are dropped, so callers need not clip. The bitmap must hold one byte per pixel, as
    // FT_RENDER_MODE_NORMAL yields.
    void blit(const FT_Bitmap& bm, int left, int top)
    {
        for (unsigned row = 0; row < bm.rows; row++)
        {
            int y = top + static_cast<int>(row);
            if (y < 0 || y >= height)
            {
                continue;
            }
            // Rows are pitch bytes apart, which can be more than the width.
            const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
            unsigned char* dst = &a[static_cast<size_t>(y) * width];
            for (unsigned col = 0; col < bm.width; col++)
            {
                int x = left + static_cast<int>(col);
                if (x >= 0 && x < width && src[col] > dst[x])
                {
                    dst[x] = src[col];
                }
            }
        }
    }
};

// Box blur of the given radius, horizontal then vertical.
void boxBlur(std::vector<float>* plane, int w, int h, int radius)
{
    if (radius <= 0)
    {
        return;
    }
    std::vector<float>& p = *plane;
    std::vector<float> tmp(p.size());
    // The divisor stays the full window even where the plane's edge cuts it, so the blur fades out
    // there: with radius 1, an edge pixel and its neighbour at 1 give 2/3.
    float scale = 1.0f / (2 * radius + 1);
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            float sum = 0;
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); k++)
            {
                sum += p[static_cast<size_t>(y) * w + k];
            }
            tmp[static_cast<size_t>(y) * w + x] = sum * scale;
        }
    }
    // The second pass reads only tmp, so overwriting the plane in place does not feed blurred
    // values back in.
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            float sum = 0;
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); k++)
            {
                sum += tmp[static_cast<size_t>(k) * w + x];
            }
            p[static_cast<size_t>(y) * w + x] = sum * scale;
        }
    }
}

unsigned char toByte(float v)
{
    // The order of the arguments turns a NaN into 0, so a bad colour still converts to a defined
    // byte. 0.5 gives 127.5, rounded to 128.
    v = std::min(1.0f, std::max(0.0f, v));
    return static_cast<unsigned char>(std::lround(v * 255.0f));
}

}  // namespace

HostTextRenderer& HostTextRenderer::shared()
{
    static HostTextRenderer renderer;
    return renderer;
}

HostTextRenderer::HostTextRenderer() : m_library(nullptr)
{
    if (FT_Init_FreeType(&m_library) != 0)
    {
        // A null library makes faceFor() fail for every path, so the text methods return false
        // instead of crashing.
        m_library = nullptr;
    }
}

HostTextRenderer::~HostTextRenderer()
{
    // Faces belong to the library and go before it, as FT_Done_FreeType() would destroy them
    // itself. Null entries are remembered failures.
    for (auto& entry : m_faces)
    {
        if (entry.second)
        {
            FT_Done_Face(entry.second);
        }
    }
    if (m_library)
    {
        FT_Done_FreeType(m_library);
    }
}

// The cache owns the face, so callers must not release it. The index is part of the key because
// one collection file holds several faces.
FT_Face HostTextRenderer::faceFor(const std::string& path, int index)
{
    std::string key = path + "#" + std::to_string(index);
    auto found = m_faces.find(key);
    if (found != m_faces.end())
    {
        return found->second;
    }
    FT_Face face = nullptr;
    uint64_t size = 0;
    // The font library opens with stdio, which waits forever on a named pipe.
    if (!m_library || !HostFiles::regularFileSize(path, &size)
        || FT_New_Face(m_library, path.c_str(), index, &face) != 0)
    {
        face = nullptr;
    }
    // Failures are stored too: a bad file is tried once, and one that appears later under the same
    // path is not noticed.
    m_faces[key] = face;
    return face;
}

bool HostTextRenderer::fontconfigMatch(const std::string& family, bool exact, std::string* path, int* index)
{
    // The prefix keeps strict and loose answers for one family apart; a loose match must not pass
    // as proof that the font exists.
    std::string key = (exact ? "=" : "~") + family;
    auto known = m_matches.find(key);
    if (known != m_matches.end())
    {
        *path = known->second.first;
        *index = known->second.second;
        // An empty path is the stored form of "no match".
        return !path->empty();
    }
    bool ok = matchUncached(family, exact, path, index);
    m_matches[key] = ok ? std::make_pair(*path, *index) : std::make_pair(std::string(), 0);
    return ok;
}

bool HostTextRenderer::matchUncached(const std::string& family, bool exact, std::string* path, int* index)
{
    if (!FcInit())
    {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions have to be applied before FcFontMatch(): they add the configured aliases
    // and fill in the defaults the matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
    {
        return false;
    }
    bool ok = false;
    FcChar8* file = nullptr;
    FcChar8* matched = nullptr;
    int faceIndex = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        ok = true;
        if (exact)
        {
            // fontconfig always answers; the family must really be the one asked for.
            ok = false;
            // A font may carry several family names, for example in different languages, so each
            // is compared, ignoring case.
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch; i++)
            {
                if (strcasecmp(reinterpret_cast<const char*>(matched), family.c_str()) == 0)
                {
                    ok = true;
                    break;
                }
            }
        }
        if (ok)
        {
            // A match without an index leaves faceIndex at 0, the first face of the file.
            FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
            *path = reinterpret_cast<const char*>(file);
            *index = faceIndex;
        }
    }
    // The file string belongs to the match, so *path had to take its copy before this.
    FcPatternDestroy(match);
    return ok;
}

// Tries the name as a font file first and then as an installed family, so "fonts/Foo.ttf" without
// such a file still finds an installed "Foo". Success also means that the face opened, so a
// following faceFor() is answered from the cache.
bool HostTextRenderer::resolveExact(const std::string& name, std::string* path, int* faceIndex)
{
    if (hasFontExtension(name))
    {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        std::string full = files ? files->fullPathForFilename(name.c_str()) : name;
        if (!full.empty() && files && files->isFileExist(full) && faceFor(full, 0))
        {
            *path = full;
            *faceIndex = 0;
            return true;
        }
    }
    std::string family = reducedName(name);
    return !family.empty() && fontconfigMatch(family, true, path, faceIndex) && faceFor(*path, *faceIndex);
}

bool HostTextRenderer::hasFont(const char* fontName)
{
    std::string path;
    int index = 0;
    // Only the strict look-up is asked, so the default family never counts as having the font and
    // nothing is logged.
    return fontName && resolveExact(fontName, &path, &index);
}

bool HostTextRenderer::resolveFont(const char* fontName, std::string* path, int* faceIndex)
{
    std::string name = fontName ? fontName : "";
    if (resolveExact(name, path, faceIndex))
    {
        return true;
    }
    // insert() tells whether the name is new, so each missing font is reported once however often
    // its text is drawn.
    if (m_reportedMissing.insert(name).second)
    {
        // Standing in for a default of the engine's own is normal operation; for a font the
        // game chose, a warning.
        if (isEngineDefaultFamily(name))
        {
            CCLogDebug("Font \"%s\" not found, using \"%s\"", name.c_str(), kDefaultFamily);
        }
        else
        {
            CCLog("Font \"%s\" not found, using \"%s\"", name.c_str(), kDefaultFamily);
        }
    }
    return fontconfigMatch(kDefaultFamily, false, path, faceIndex) && faceFor(*path, *faceIndex);
}

// Gives the font's face and, if there is one, the CJK face, both set to size pixels. The faces are
// shared through the cache, so the size holds only until the next call.
bool HostTextRenderer::facesFor(const char* fontName, int size, FT_Face* primary, FT_Face* fallback)
{
    std::string path;
    int index = 0;
    if (!resolveFont(fontName, &path, &index))
    {
        return false;
    }
    *primary = faceFor(path, index);
    *fallback = nullptr;
    std::string cjkPath;
    int cjkIndex = 0;
    // Strict, because a loose match would always return some font, quite possibly one without the
    // wanted glyphs.
    if (fontconfigMatch(kCJKFamily, true, &cjkPath, &cjkIndex))
    {
        *fallback = faceFor(cjkPath, cjkIndex);
    }
    // A width of 0 means the same as the height. Failure here ends the call, whereas a fallback
    // that rejects the size is merely left out.
    if (!*primary || FT_Set_Pixel_Sizes(*primary, 0, static_cast<FT_UInt>(size)) != 0)
    {
        return false;
    }
    if (*fallback && FT_Set_Pixel_Sizes(*fallback, 0, static_cast<FT_UInt>(size)) != 0)
    {
        *fallback = nullptr;
    }
    return true;
}

// Glyph 0 is a font's "missing character" sign. When neither face has the character, the primary
// is returned with glyph 0, so that sign is drawn. The glyph index is valid only for the returned
// face.
FT_Face HostTextRenderer::faceForCodePoint(unsigned long cp, FT_Face primary, FT_Face fallback, unsigned* glyph)
{
    *glyph = FT_Get_Char_Index(primary, cp);
    if (*glyph == 0 && fallback)
    {
        unsigned g = FT_Get_Char_Index(fallback, cp);
        if (g != 0)
        {
            *glyph = g;
            return fallback;
        }
    }
    return primary;
}

int HostTextRenderer::advanceOf(unsigned long cp, FT_Face primary, FT_Face fallback)
{
    unsigned glyph = 0;
    FT_Face face = faceForCodePoint(cp, primary, fallback, &glyph);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_DEFAULT, &advance) != 0)
    {
        return 0;
    }
    // The advance is in 16.16 fixed point and half a pixel is added to round: 7.5 pixels is
    // 0x78000, which becomes 0x80000 and so 8. Characters are measured one by one, without
    // kerning.
    return static_cast<int>((advance + 0x8000) >> 16);
}

void HostTextRenderer::layout(const std::vector<unsigned long>& cps, FT_Face primary, FT_Face fallback,
                              int maxWidth, std::vector<Line>* lines)
{
    // Running totals: characters a up to but not including b are pos[b] - pos[a] pixels wide, so a
    // line's width needs no new loop.
    std::vector<long> pos(cps.size() + 1, 0);
    for (size_t i = 0; i < cps.size(); i++)
    {
        long adv = cps[i] == '\n' ? 0 : advanceOf(cps[i], primary, fallback);
        pos[i + 1] = pos[i] + adv;
    }
    // A line that wrapping ends drops the spaces it broke at; a piece's last line keeps them,
    // though never wider than the constraint.
    auto widthOf = [&](size_t a, size_t b, bool wrapped) {
        // The spaces are left out of the width only. They stay in the line's range, which keeps
        // right-aligned text flush with the edge.
        while (wrapped && b > a && isSpace(cps[b - 1]))
        {
            b--;
        }
        return static_cast<int>(std::min<long>(maxWidth, pos[b] - pos[a]));
    };
    size_t piece = 0;
    size_t pieceStart = 0;
    // Equality is allowed on purpose: empty text yields one empty line, and "A\n" yields "A" and
    // an empty line after it.
    while (pieceStart <= cps.size())
    {
        size_t pieceEnd = pieceStart;
        while (pieceEnd < cps.size() && cps[pieceEnd] != '\n')
        {
            pieceEnd++;
        }
        size_t i = pieceStart;
        do
        {
            size_t lineStart = i;
            size_t j = lineStart;
            size_t lastBreak = 0;
            for (; j < pieceEnd; j++)
            {
                // The first character is accepted whatever its width, so every line takes at least
                // one and the loop moves on. Spaces never overflow a line; they hang past its
                // edge.
                if (j > lineStart && !isSpace(cps[j]) && pos[j + 1] - pos[lineStart] > maxWidth)
                {
                    break;
                }
                // A break falls before a character that is no space, when a space precedes it or
                // either neighbour is ideographic.
                if (j > lineStart && (isSpace(cps[j - 1]) || isIdeographic(cps[j]) || isIdeographic(cps[j - 1])) &&
                    !isSpace(cps[j]))
                {
                    lastBreak = j;
                }
            }
            if (j == pieceEnd)
            {
                lines->push_back(Line{lineStart, pieceEnd, widthOf(lineStart, pieceEnd, false), piece});
                break;
            }
            // With no break recorded, the line ends at the character that overflowed: "abcdef" at
            // 10 pixels each in a width of 35 gives "abc" first.
            size_t lineEnd = lastBreak > lineStart ? lastBreak : j;
            lines->push_back(Line{lineStart, lineEnd, widthOf(lineStart, lineEnd, true), piece});
            i = lineEnd;
            while (i < pieceEnd && isSpace(cps[i]))
            {
                i++;
            }
        } while (i < pieceEnd);
        pieceStart = pieceEnd + 1;
        piece++;
    }
}

// The limit applies to each newline-separated piece by itself. With lines of 20 and a constraint
// of 50, two lines fit, so pieces of 3 and 1 lines count as 2 and 1, together 60. lineHeight must
// be at least 1, as it divides.
long HostTextRenderer::heightOf(const std::vector<Line>& lines, long lineHeight, int constraintHeight)
{
    // Each piece within the constraint: as many whole lines as fit, one at least.
    const long fit = constraintHeight > 0 ? std::max<long>(1, constraintHeight / lineHeight) : LONG_MAX;
    long height = 0;
    for (size_t n = 0; n < lines.size();)
    {
        size_t end = n;
        while (end < lines.size() && lines[end].piece == lines[n].piece)
        {
            end++;
        }
        height += std::min<long>(fit, static_cast<long>(end - n)) * lineHeight;
        n = end;
    }
    return height;
}

// Rounds 26.6 fixed point up to whole pixels, so 1190 (about 18.6) gives 19. The minimum of 1
// protects the divisions by the line height.
long HostTextRenderer::lineHeightOf(FT_Face face) { return std::max<long>(1, (face->size->metrics.height + 63) >> 6); }

// Gives the extent of the bare text, without the margins render() adds for stroke and shadow. A
// constraint of 0 or less means no wrapping. Empty text is 0 wide and one line high. On failure
// width and height are left alone.
bool HostTextRenderer::measure(const char* text, const char* fontName, int size, int constraintWidth, int* width,
                               int* height)
{
    FT_Face primary = nullptr, fallback = nullptr;
    if (!text || !fontName || size < 1 || !facesFor(fontName, size, &primary, &fallback))
    {
        return false;
    }
    std::vector<unsigned long> cps;
    decodeUtf8(text, &cps);
    std::vector<Line> lines;
    layout(cps, primary, fallback, constraintWidth > 0 ? constraintWidth : INT_MAX, &lines);
    int w = 0;
    for (const Line& line : lines)
    {
        w = std::max(w, line.width);
    }
    *width = w;
    *height = static_cast<int>(std::min<long>(INT_MAX, heightOf(lines, lineHeightOf(primary), 0)));
    return true;
}

// Finds the bytes of text needed to fill maxWidth from its start or its end, so that the rest of a
// long text need not be measured. begin and end are byte offsets on character boundaries.
bool HostTextRenderer::visibleSpan(const char* text, const char* fontName, int size, int maxWidth, bool fromEnd,
                                   size_t* begin, size_t* end)
{
    FT_Face primary = nullptr, fallback = nullptr;
    if (!text || !fontName || !begin || !end || size < 1 || !facesFor(fontName, size, &primary, &fallback))
    {
        return false;
    }
    auto advance = [&](unsigned long cp) { return cp == '\n' ? 0 : advanceOf(cp, primary, fallback); };
    const UTF8* first = reinterpret_cast<const UTF8*>(text);
    const UTF8* last = first + strlen(text);
    if (!fromEnd)
    {
        // Until the width is filled, and one character more, whose glyph may reach back into it.
        const UTF8* p = first;
        // With characters of 10 pixels and a maxWidth of 25, three are taken here and one more
        // below.
        for (long width = 0; p < last && width < maxWidth;)
        {
            width += advance(decodeUTF8Lenient(&p, last));
        }
        if (p < last)
        {
            decodeUTF8Lenient(&p, last);
        }
        *begin = 0;
        *end = static_cast<size_t>(p - first);
        return true;
    }
    // A byte that is no continuation byte starts a character however the text before it reads,
    // so the end is decoded from such a byte a little way back, further while it is too narrow.
    for (size_t window = 64;; window *= 2)
    {
        const UTF8* from = last - std::min(window, static_cast<size_t>(last - first));
        // Continuation bytes look like 10xxxxxx; stepping over them starts the decoding at a
        // character instead of in the middle of one.
        while (from > first && from < last && (*from & 0xC0) == 0x80)
        {
            from++;
        }
        std::vector<const UTF8*> starts;
        std::vector<unsigned long> cps;
        for (const UTF8* p = from; p < last;)
        {
            // Remembers where each character began, to turn its index back into a byte offset.
            starts.push_back(p);
            cps.push_back(decodeUTF8Lenient(&p, last));
        }
        size_t n = cps.size();
        long width = 0;
        while (n > 0 && width < maxWidth)
        {
            width += advance(cps[--n]);
        }
        // The width may be filled with no character left over for the extra one; then a bigger
        // window is tried.
        if (width >= maxWidth && n > 0)
        {
            *begin = static_cast<size_t>(starts[n - 1] - first);  // with one character more
            break;
        }
        // The window covers the whole text, so there is nothing more to add. This also ends the
        // search for texts narrower than maxWidth.
        if (from == first)
        {
            *begin = 0;
            break;
        }
    }
    *end = static_cast<size_t>(last - first);
    return true;
}

bool HostTextRenderer::render(const char* text, int boxWidth, int boxHeight, int alignMask, const char* fontName,
                              int size, const HostTextStyle& given, HostImageBuffer* out)
{
    // Offsets and stroke widths come from scripts: non-finite ones count as 0, and the rest are
    // bounded just past the largest image side, so such a bitmap is refused by its size.
    HostTextStyle style = given;
    for (float* v : {&style.shadowOffsetX, &style.shadowOffsetY, &style.strokeSize, &style.shadowBlur})
    {
        *v = std::isfinite(*v) ? std::max(-kMaxTextOffset, std::min(kMaxTextOffset, *v)) : 0.0f;
    }
    FT_Face primary = nullptr, fallback = nullptr;
    if (!text || !fontName || !out || size < 1 || !facesFor(fontName, size, &primary, &fallback))
    {
        return false;
    }
    std::vector<unsigned long> cps;
    decodeUtf8(text, &cps);
    // Counted once the arguments and the font are accepted, so a text refused below for its size
    // counts too.
    m_renders++;
    std::vector<Line> lines;
    layout(cps, primary, fallback, boxWidth > 0 ? boxWidth : INT_MAX, &lines);
    const long lineHeight = lineHeightOf(primary);
    long ascender = (primary->size->metrics.ascender + 63) >> 6;
    long measuredW = 0;
    for (const Line& line : lines)
    {
        measuredW = std::max<long>(measuredW, line.width);
    }
    const long measuredH = heightOf(lines, lineHeight, boxHeight);

    // The mask holds the vertical alignment in its high four bits and the horizontal one in its
    // low four. 0x32 is vertical 3, centred, and horizontal 2, right. Other values than those
    // tested mean bottom and left.
    int vertical = (alignMask >> 4) & 0x0F;
    long startY = 0;
    if (boxHeight > measuredH)
    {
        startY = vertical == 1 ? 0 : vertical == 3 ? (boxHeight - measuredH) / 2 : boxHeight - measuredH;
    }
    long w = boxWidth > 0 && boxWidth > measuredW ? boxWidth : measuredW;
    long h = boxHeight > 0 && boxHeight > measuredH ? boxHeight : measuredH;
    // Rounds to an even size with a spare pixel or two: 100 and 101 both become 102. Empty text
    // without a box width therefore still gets a width of 2.
    w = 2 * (w / 2) + 2;
    h = 2 * (h / 2) + 2;
    long px = 0, py = 0;
    if (style.stroke)
    {
        // One margin per axis serves stroke and shadow, so the larger need wins: a stroke of 2.5
        // and a shadow offset of -5 give px 5.
        px = py = static_cast<long>(std::ceil(style.strokeSize));
    }
    if (style.shadow)
    {
        px = std::max<long>(px, std::labs(static_cast<long>(style.shadowOffsetX)));
        py = std::max<long>(py, std::labs(static_cast<long>(style.shadowOffsetY)));
    }
    w += px;
    h += py;
    // Checked before anything is allocated and before the sides are narrowed to int.
    if (w <= 0 || h <= 0 || !ccDecodeImageSizeAllowed(static_cast<uint64_t>(w), static_cast<uint64_t>(h)))
    {
        const ccDecodeLimits& limits = ccGetDecodeLimits();
        const size_t length = strlen(text);
        // Cutting at 24 bytes can split a character, so the excerpt is sanitized before logging.
        const std::string start = cc_utf8_sanitized(std::string(text, std::min<size_t>(length, 24)));
        CCLog("Text \"%s%s\" (%zu characters) not drawn: its bitmap (%ld x %ld) is bigger than the supported "
              "%u x %u (%llu pixels)",
              start.c_str(), length > 24 ? "..." : "", cps.size(), w, h, limits.maxImageSide, limits.maxImageSide,
              static_cast<unsigned long long>(limits.maxImagePixels));
        return false;
    }
    const int width = static_cast<int>(w), height = static_cast<int>(h);

    // The margin goes where the shadow falls. A negative x offset moves the text right; a positive
    // y offset points up and moves the text down. Otherwise the margin lies to the right and
    // below.
    long rectX = style.shadow && style.shadowOffsetX < 0 ? px : 0;
    long rectTop = style.shadow && style.shadowOffsetY > 0 ? startY + py : startY;
    long rectW = width - px;
    int horizontal = alignMask & 0x0F;

    Plane fill(width, height);
    Plane strokePlane(style.stroke ? width : 0, style.stroke ? height : 0);
    FT_Stroker stroker = nullptr;
    // If the stroker cannot be made, the text is still drawn, only without its stroke.
    if (style.stroke && FT_Stroker_New(m_library, &stroker) == 0)
    {
        // FreeType wants the radius in 26.6 fixed point, half the stroke width times 64: a
        // strokeSize of 2 gives 64, one pixel on either side of the outline.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(style.strokeSize * 32.0f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    // Whole lines only, as many as the text rectangle holds below the vertical start.
    const long room = std::max<long>(0, (height - py - startY) / lineHeight);
    const size_t shown = std::min<size_t>(lines.size(), static_cast<size_t>(room));
    for (size_t n = 0; n < shown; n++)
    {
        const Line& line = lines[n];
        long x = rectX;
        if (horizontal == 2)
        {
            x += rectW - line.width;
        }
        else if (horizontal == 3)
        {
            x += (rectW - line.width) / 2;
        }
        long baseline = rectTop + static_cast<long>(n) * lineHeight + ascender;
        for (size_t i = line.begin; i < line.end; i++)
        {
            unsigned glyphIndex = 0;
            FT_Face face = faceForCodePoint(cps[i], primary, fallback, &glyphIndex);
            // Embedded bitmaps are refused because stroking needs outlines. A glyph that fails to
            // load is skipped without moving x.
            if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            {
                continue;
            }
            // 26.6 fixed point, rounded to the nearest pixel as in advanceOf(), so that glyphs
            // stay in step with the widths layout() computed.
            long advance = (face->glyph->advance.x + 32) >> 6;
            FT_Glyph glyph = nullptr;
            if (!isSpace(cps[i]) && FT_Get_Glyph(face->glyph, &glyph) == 0)
            {
                if (stroker)
                {
                    FT_Glyph outline = nullptr;
                    // Stroking replaces the glyph it is given, so it works on a copy and the
                    // original remains for the fill.
                    if (FT_Glyph_Copy(glyph, &outline) == 0)
                    {
                        if (FT_Glyph_Stroke(&outline, stroker, 1) == 0 &&
                            FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
                        {
                            FT_BitmapGlyph bm = reinterpret_cast<FT_BitmapGlyph>(outline);
                            strokePlane.blit(bm->bitmap, static_cast<int>(x + bm->left),
                                             static_cast<int>(baseline - bm->top));
                        }
                        // Both conversions swap the pointer for the new glyph on success and leave
                        // it alone on failure, so one release is right either way.
                        FT_Done_Glyph(outline);
                    }
                }
                if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
                {
                    FT_BitmapGlyph bm = reinterpret_cast<FT_BitmapGlyph>(glyph);
                    // bm->top counts upwards from the baseline, hence the subtraction.
                    fill.blit(bm->bitmap, static_cast<int>(x + bm->left), static_cast<int>(baseline - bm->top));
                }
                FT_Done_Glyph(glyph);
            }
            x += advance;
        }
    }
    if (stroker)
    {
        FT_Stroker_Done(stroker);
    }

    const size_t count = static_cast<size_t>(width) * height;
    // An allocation failure returns false with the caller's image untouched, since out is changed
    // only at the end.
    unsigned char* pixels = new (std::nothrow) unsigned char[count * 4];
    if (!pixels)
    {
        return false;
    }
    std::vector<float> textAlpha(count);
    for (size_t i = 0; i < count; i++)
    {
        float f = fill.a[i] / 255.0f;
        // stroker has been released by now and is only tested, to tell whether a stroke was drawn.
        float s = stroker ? strokePlane.a[i] / 255.0f : 0.0f;
        // The stroke lies over the fill, and colours are multiplied by their coverage. With s 0.5
        // and f 1 the alpha is 1 and the colour is half stroke, half tint.
        textAlpha[i] = s + f * (1 - s);
        pixels[i * 4 + 0] = toByte(style.strokeR * s + style.tintR * f * (1 - s));
        pixels[i * 4 + 1] = toByte(style.strokeG * s + style.tintG * f * (1 - s));
        pixels[i * 4 + 2] = toByte(style.strokeB * s + style.tintB * f * (1 - s));
    }
    std::vector<float> shadow;
    if (style.shadow)
    {
        // Black at a third of the text's coverage, moved by the offset (y up) and blurred.
        shadow.assign(count, 0.0f);
        // Rows count downwards while the offset's y points up, hence the sign: an offset of (2, 3)
        // gives dx 2 and dy -3, so row y takes its shadow from text row y + 3.
        long dx = std::lround(style.shadowOffsetX), dy = -std::lround(style.shadowOffsetY);
        for (long y = 0; y < height; y++)
        {
            long sy = y - dy;
            if (sy < 0 || sy >= height)
            {
                continue;
            }
            for (long x = 0; x < width; x++)
            {
                long sx = x - dx;
                if (sx >= 0 && sx < width)
                {
                    shadow[static_cast<size_t>(y) * width + x] = textAlpha[static_cast<size_t>(sy) * width + sx] / 3.0f;
                }
            }
        }
        // A negative blur counts as 0, for which boxBlur() returns at once.
        boxBlur(&shadow, width, height, static_cast<int>(std::lround(std::max(0.0f, style.shadowBlur))));
    }
    for (size_t i = 0; i < count; i++)
    {
        float a = textAlpha[i];
        if (!shadow.empty())
        {
            // The shadow shows only through what the text leaves open: 0.4 over a shadow of 0.2
            // gives 0.52. Being black, it adds nothing to the colours already written.
            a += shadow[i] * (1 - a);
        }
        pixels[i * 4 + 3] = toByte(a);
    }
    // The old buffer is freed with delete[], so out->pixels must be null or come from new[] on
    // entry. The new one then belongs to out.
    delete[] out->pixels;
    out->pixels = pixels;
    out->width = static_cast<uint32_t>(width);
    out->height = static_cast<uint32_t>(height);
    out->sourceHasAlpha = true;
    return true;
}

}  // namespace host
}  // namespace lantern
