#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UIRELATIVELAYOUTPARAMETER_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UIRELATIVELAYOUTPARAMETER_H

#include <string>

#include "extensions/Studio/GUI/Layouts/UILayoutParameter.h"

namespace lantern {
namespace ui {

/** The parameter of a child of a relative layout: a margin, an alignment, the relative name of
 *  the sibling it is placed against, and its own relative name. */
class RelativeLayoutParameter : public LayoutParameter
{
public:
    RelativeLayoutParameter();
    virtual ~RelativeLayoutParameter();

    static RelativeLayoutParameter* create();

    void setAlign(RelativeAlign align);
    RelativeAlign getAlign() const;
    /** The texts are copied; null reads as empty. */
    void setRelativeToWidgetName(const char* name);
    const char* getRelativeToWidgetName() const;
    void setRelativeName(const char* name);
    const char* getRelativeName() const;
    /** Whether the running relative pass has placed the widget. */
    void setPlaced(bool placed) { _placed = placed; }
    bool isPlaced() const { return _placed; }

    virtual LayoutParameter* createCloneInstance() override;
    /** The margin of any parameter; alignment and names only from a relative one. The placed
     *  flag is not copied. */
    virtual void copyProperties(LayoutParameter* model) override;

protected:
    RelativeAlign _relativeAlign;
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
    /** Set while a relative layout pass runs. */
    bool _placed;
};

}  // namespace ui
}  // namespace lantern

#endif
