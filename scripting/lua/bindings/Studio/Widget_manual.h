#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_STUDIO_WIDGET_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_STUDIO_WIDGET_MANUAL_H

namespace lantern {
class CCArray;
}  // namespace lantern

/** A copy of a widget's own list (its attached nodes, a list view's items, a page view's pages),
 *  so that writes to it leave the widget as it is; nil for no list. */
lantern::CCArray* luab_Studio_Widget_copyOfList(lantern::CCArray* list);

#endif
