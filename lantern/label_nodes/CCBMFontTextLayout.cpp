/*
 * Breaks bitmap-font text into lines and then shifts the placed glyphs for alignment. wrap walks
 * characters and letters by the same index, collecting the current word in pending and moving it
 * to result at white space, so a line feed can still be put before an unfinished word. align works
 * on letters already placed line by line, and finds the lines by the feeds in its text.
 */
#include "label_nodes/CCBMFontTextLayout.h"

#include "support/ccUTF8.h"

NS_CC_BEGIN

float CCBMFontTextLayout::getLetterPosXLeft(const ccBMFontLetter& letter, float scaleX)
{
    // For x 10, width 8, anchor 0.5 and scale 2 the left edge is 20 - 8 = 12; the right one below
    // is 20 + 8 = 28.
    return letter.x * scaleX - letter.width * scaleX * letter.anchorX;
}

float CCBMFontTextLayout::getLetterPosXRight(const ccBMFontLetter& letter, float scaleX)
{
    return letter.x * scaleX + letter.width * scaleX * letter.anchorX;
}

std::vector<unsigned short> CCBMFontTextLayout::wrap(const std::vector<unsigned short>& text,
                                                     const std::vector<ccBMFontLetter>& letters, float width,
                                                     float scaleX, bool lineBreakWithoutSpaces)
{
    if (width <= 0)
    {
        return text;
    }
    std::vector<unsigned short> result;
    std::vector<unsigned short> pending;
    result.reserve(text.size() + text.size() / 4);
    pending.reserve(text.size());
    bool wordStarted = false, lineStarted = false;
    bool lineHasGlyph = false;
    float wordStart = -1, lineStart = -1;

    // Closes the line after the pending word, without its trailing white space.
    auto endLine = [&]() {
        cc_utf8_trim_ws(&pending);
        pending.push_back('\n');
        result.insert(result.end(), pending.begin(), pending.end());
        pending.clear();
        wordStarted = lineStarted = lineHasGlyph = false;
        wordStart = lineStart = -1;
    };

    size_t i = 0;
    while (i < text.size())
    {
        unsigned short c = text[i];
        if (c == '\n')
        {
            endLine();
            i++;
            continue;
        }
        // A letter list shorter than the text is allowed: characters beyond its end count as
        // having no glyph.
        bool present = i < letters.size() && letters[i].present;
        if (!present)
        {
            // No glyph: kept in the text, takes no room.
            pending.push_back(c);
            if (isspace_unicode(c))
            {
                result.insert(result.end(), pending.begin(), pending.end());
                pending.clear();
                wordStarted = false;
                wordStart = -1;
            }
            i++;
            continue;
        }
        const ccBMFontLetter& letter = letters[i];
        if (!wordStarted)
        {
            wordStarted = true;
            wordStart = getLetterPosXLeft(letter, scaleX);
        }
        if (!lineStarted)
        {
            lineStarted = true;
            // Widths are measured from here rather than from zero, so the letters may keep their
            // unwrapped positions.
            lineStart = wordStart;
        }
        // Handled before the width test, so white space itself does not cause a break; it only
        // commits the word before it.
        if (isspace_unicode(c))
        {
            pending.push_back(c);
            result.insert(result.end(), pending.begin(), pending.end());
            pending.clear();
            wordStarted = false;
            wordStart = -1;
            lineHasGlyph = true;
            i++;
            continue;
        }
        bool tooWide = getLetterPosXRight(letter, scaleX) - lineStart > width;
        if (tooWide && !lineBreakWithoutSpaces)
        {
            pending.push_back(c);
            // The whole word moves down: result ends just before it, so its trailing spaces give
            // way to the feed. With glyphs 10 wide and a width of 40, "ab cd" overflows at "d" (50
            // > 40) and becomes "ab", a feed, "cd". If result holds nothing but spaces, it is
            // emptied and no feed is added.
            if (cc_utf8_find_last_not_char(result, ' ') != 0xFFFFFFFFu)
            {
                cc_utf8_trim_ws(&result);
            }
            else
            {
                result.clear();
            }
            if (!result.empty())
            {
                result.push_back('\n');
            }
            // wordStarted stays set, so the next glyph takes lineStart from the start of the moved
            // word: 30 in that example, not the position of the next glyph.
            lineStarted = false;
            lineStart = -1;
            lineHasGlyph = true;
            i++;
            continue;
        }
        // lineHasGlyph guarantees progress: endLine clears it, so a glyph wider than the line is
        // accepted on the second pass instead of breaking forever.
        if (tooWide && lineHasGlyph)
        {
            // Break before this glyph and walk it again as the first of the new line.
            endLine();
            continue;
        }
        pending.push_back(c);
        lineHasGlyph = true;
        i++;
    }
    result.insert(result.end(), pending.begin(), pending.end());
    return result;
}

void CCBMFontTextLayout::align(const std::vector<unsigned short>& text, std::vector<ccBMFontLetter>* letters,
                               float labelWidth, CCTextAlignment alignment)
{
    if (alignment != kCCTextAlignmentCenter && alignment != kCCTextAlignmentRight)
    {
        return;
    }
    size_t lineBegin = 0;
    // Runs one step past the text so that the last line, which has no feed after it, is aligned
    // too.
    for (size_t i = 0; i <= text.size(); i++)
    {
        if (i < text.size() && text[i] != '\n')
        {
            continue;
        }
        // The line's last glyph gives its width; a line without glyphs stays.
        size_t last = i;
        while (last > lineBegin && !(last - 1 < letters->size() && (*letters)[last - 1].present))
        {
            last--;
        }
        if (last > lineBegin)
        {
            const ccBMFontLetter& end = (*letters)[last - 1];
            // Assumes that the letters of a line start at x 0. A last glyph at 55 with width 10
            // gives a line width of 60; in a label 100 wide, centring shifts by 50 - 30 = 20 and
            // right alignment by 40.
            float lineWidth = end.x + end.width / 2;
            float shift = alignment == kCCTextAlignmentCenter ? labelWidth / 2 - lineWidth / 2 : labelWidth - lineWidth;
            if (shift != 0)
            {
                for (size_t k = lineBegin; k < i && k < letters->size(); k++)
                {
                    if ((*letters)[k].present)
                    {
                        (*letters)[k].x += shift;
                    }
                }
            }
        }
        lineBegin = i + 1;
    }
}

NS_CC_END
