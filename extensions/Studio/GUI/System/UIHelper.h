#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_SYSTEM_UIHELPER_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_SYSTEM_UIHELPER_H

namespace lantern {
namespace ui {

class Widget;

/** Searches of a widget tree. The tag, name and action-tag searches go depth first, the root
 *  before its children and the children in list order; the first match wins. */
class UIHelper
{
public:
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const char* name);
    /** Among the root's direct children only: the first whose relative layout parameter
     *  carries that relative name. */
    static Widget* seekWidgetByRelativeName(Widget* root, const char* name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
};

}  // namespace ui
}  // namespace lantern

#endif
