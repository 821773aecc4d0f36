#ifndef LANTERN_LABEL_NODES_CCBMFONTTEXTLAYOUT_H
#define LANTERN_LABEL_NODES_CCBMFONTTEXTLAYOUT_H

#include <vector>

#include "ccTypes.h"

NS_CC_BEGIN

/** The placed glyph of one character of a bitmap-font label's display text. */
struct ccBMFontLetter
{
    bool present;  // false: no visible glyph (a line feed, or a character the font lacks)
    float x;       // glyph centre position, label units
    float width;   // glyph content width
    float anchorX;
};

/**
 * Line breaking and alignment of bitmap-font text over placed glyphs, one letter per
 * character index. Wrapping keeps every character of the text; a glyph wider than the
 * line is placed on a line of its own.
 */
class CCBMFontTextLayout
{
public:
    /** Left and right edges of a letter after the label's x scale. */
    static float getLetterPosXLeft(const ccBMFontLetter& letter, float scaleX);
    static float getLetterPosXRight(const ccBMFontLetter& letter, float scaleX);

    /** The text with line feeds inserted so that no line passes the width (no wrapping when
     *  the width is not positive). Breaks at white space, or anywhere when
     *  lineBreakWithoutSpaces. */
    static std::vector<unsigned short> wrap(const std::vector<unsigned short>& text,
                                            const std::vector<ccBMFontLetter>& letters, float width, float scaleX,
                                            bool lineBreakWithoutSpaces);

    /** Shifts the letters of each line for centre or right alignment within the label's
     *  content width; a line is measured to the right edge (x + width / 2) of its last glyph. */
    static void align(const std::vector<unsigned short>& text, std::vector<ccBMFontLetter>* letters,
                      float labelWidth, CCTextAlignment alignment);
};

NS_CC_END

#endif
