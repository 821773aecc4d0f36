#ifndef LANTERN_PLATFORM_LINUX_HOSTTEXTRENDERER_H
#define LANTERN_PLATFORM_LINUX_HOSTTEXTRENDERER_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/HostImageBuffer.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace lantern {
namespace host {

/** Style of one text rendering: fill tint, optional stroke and shadow (all colours 0 to 1). */
struct HostTextStyle
{
    float tintR = 1, tintG = 1, tintB = 1;
    bool shadow = false;
    float shadowOffsetX = 0, shadowOffsetY = 0, shadowBlur = 0;
    bool stroke = false;
    float strokeR = 1, strokeG = 1, strokeB = 1, strokeSize = 1;
};

/**
 * Renders UTF-8 text into a premultiplied RGBA bitmap with FreeType. Fonts come from a file
 * (resolved through the file utilities) or a fontconfig family; an unknown family falls back
 * to the default font, and characters the font lacks are taken from the CJK font.
 * Main thread only.
 */
class HostTextRenderer
{
public:
    static const char* const kDefaultFamily;
    static const char* const kCJKFamily;

    static HostTextRenderer& shared();

    /** Renders text in a box (0 = unconstrained side) with the alignment mask (low nibble
     *  horizontal 1 left 2 right 3 centre, high nibble vertical 1 top 2 bottom 3 centre).
     *  Each piece is measured within the box: in a box with a height, as many whole lines as
     *  fit (one at least), and only whole lines that fit the bitmap are drawn.
     *  False for null text or font name, a size below 1, no usable font, or a bitmap past the
     *  image limits (with a log line naming the text). */
    bool render(const char* text, int boxWidth, int boxHeight, int alignMask, const char* fontName, int size,
                const HostTextStyle& style, HostImageBuffer* out);

    /** Measured size of the text in whole pixels: newline-separated pieces, each wrapped at
     *  the constraint width (not positive = unconstrained). A line is as wide as its text,
     *  trailing spaces included; a line that wrapping ends drops the spaces it broke at. */
    bool measure(const char* text, const char* fontName, int size, int constraintWidth, int* width, int* height);

    /** The bytes [*begin, *end) of the text that show in maxWidth pixels of one line, from its
     *  end or from its start: characters that fill the width and one more (for a glyph that
     *  reaches past its advance), or all of the text. Advances are read for those only. */
    bool visibleSpan(const char* text, const char* fontName, int size, int maxWidth, bool fromEnd, size_t* begin,
                     size_t* end);

    /** Texts rendered so far (every call that got as far as laying its text out). */
    unsigned long renders() const { return m_renders; }

    /** The font file and face index a font name resolves to (after fallback). */
    bool resolveFont(const char* fontName, std::string* path, int* faceIndex);
    /** Whether the name (a font file or an installed family) resolves without fallback. */
    bool hasFont(const char* fontName);

private:
    struct Line
    {
        size_t begin, end;  // indices into the code point array
        int width;
        size_t piece;  // which newline-separated piece
    };

    HostTextRenderer();
    ~HostTextRenderer();
    HostTextRenderer(const HostTextRenderer&) = delete;
    HostTextRenderer& operator=(const HostTextRenderer&) = delete;

    FT_Face faceFor(const std::string& path, int index);
    bool resolveExact(const std::string& name, std::string* path, int* faceIndex);
    /** Family to font file and face index; answers are kept (fonts are not installed while running). */
    bool fontconfigMatch(const std::string& family, bool exact, std::string* path, int* index);
    bool matchUncached(const std::string& family, bool exact, std::string* path, int* index);
    bool facesFor(const char* fontName, int size, FT_Face* primary, FT_Face* fallback);
    FT_Face faceForCodePoint(unsigned long cp, FT_Face primary, FT_Face fallback, unsigned* glyph);
    int advanceOf(unsigned long cp, FT_Face primary, FT_Face fallback);
    void layout(const std::vector<unsigned long>& cps, FT_Face primary, FT_Face fallback, int maxWidth,
                std::vector<Line>* lines);
    /** Sum of the pieces' heights, each within the constraint height (not positive = none). */
    static long heightOf(const std::vector<Line>& lines, long lineHeight, int constraintHeight);
    static long lineHeightOf(FT_Face face);

    FT_Library m_library;
    std::map<std::string, FT_Face> m_faces;
    std::map<std::string, std::pair<std::string, int>> m_matches;
    std::set<std::string> m_reportedMissing;
    unsigned long m_renders = 0;
};

}  // namespace host
}  // namespace lantern

#endif
