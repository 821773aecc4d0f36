#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRENDERERFIT_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRENDERERFIT_H

#include <string>

#include "base_nodes/CCNode.h"

namespace lantern {
namespace ui {

/**
 * Scales the renderer so that its content fills the size, each axis on its own. A content
 * without extent (width or height 0 or less) leaves the renderer at scale 1 and answers false.
 */
bool scaleRendererToSize(CCNode* renderer, const CCSize& size);

/**
 * The size adaptation of a widget drawn by one renderer: with the widget's size ignored the
 * renderer stands at scale 1 and the widget takes its content size; otherwise the renderer is
 * scaled to the widget's size (scaleRendererToSize). True when the renderer was scaled to fit.
 */
bool adaptRendererToWidget(CCNode* renderer, bool ignoreSize, CCSize& widgetSize);

/** The number of characters of a UTF-8 text: its bytes that are not continuation bytes. */
int _calcCharCount(const char* text);

/** The number of bytes the first `count` characters of the UTF-8 text take (all of it when it
 *  holds fewer); never ends inside a character. */
size_t utf8PrefixLength(const std::string& text, int count);

}  // namespace ui
}  // namespace lantern

#endif
