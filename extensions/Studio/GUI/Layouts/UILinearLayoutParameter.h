#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILINEARLAYOUTPARAMETER_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILINEARLAYOUTPARAMETER_H

#include "extensions/Studio/GUI/Layouts/UILayoutParameter.h"

namespace lantern {
namespace ui {

/** The parameter of a child of a linear layout: a margin and a gravity. */
class LinearLayoutParameter : public LayoutParameter
{
public:
    LinearLayoutParameter();
    virtual ~LinearLayoutParameter();

    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity);
    LinearGravity getGravity() const;

    virtual LayoutParameter* createCloneInstance() override;
    /** The margin of any parameter; the gravity only from a linear one. */
    virtual void copyProperties(LayoutParameter* model) override;

protected:
    LinearGravity _gravity;
};

}  // namespace ui
}  // namespace lantern

#endif
