/*
 * Fits a single renderer to a widget and measures UTF-8 text. The fit goes one of two ways: the
 * renderer is scaled to the widget, or its own size is written into the widget. The text helpers
 * share one byte test, so a count from one is a valid cut for the other.
 */
#include "extensions/Studio/GUI/UIWidgets/UIRendererFit.h"

namespace lantern {
namespace ui {

namespace {

// Continuation bytes start with the bits 10: 0xA9 & 0xC0 is 0x80, while the lead byte 0xC3 gives
// 0xC0.
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool scaleRendererToSize(CCNode* renderer, const CCSize& size)
{
    if (!renderer)
        return false;
    const CCSize content = renderer->getContentSize();
    // Written to be false for NaN too.
    if (!(content.width > 0 && content.height > 0))
    {
        renderer->setScale(1.0f);
        return false;
    }
    renderer->setScaleX(size.width / content.width);
    renderer->setScaleY(size.height / content.height);
    return true;
}

bool adaptRendererToWidget(CCNode* renderer, bool ignoreSize, CCSize& widgetSize)
{
    if (!renderer)
        return false;
    if (!ignoreSize)
        return scaleRendererToSize(renderer, widgetSize);
    renderer->setScale(1.0f);
    widgetSize = renderer->getContentSize();
    return false;
}

int _calcCharCount(const char* text)
{
    int n = 0;
    for (; text && *text; ++text)
    {
        if (!isContinuation(*text))
            ++n;
    }
    return n;
}

size_t utf8PrefixLength(const std::string& text, int count)
{
    if (count <= 0)
        return 0;
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (isContinuation(text[i]))
            continue;
        // This is the lead byte of the first character too many: for "aéb" and a count of 2 it is
        // byte 3.
        if (seen == count)
            return i;
        ++seen;
    }
    return text.size();
}

}  // namespace ui
}  // namespace lantern
