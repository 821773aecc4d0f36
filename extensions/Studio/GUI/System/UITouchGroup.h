#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_SYSTEM_UITOUCHGROUP_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_SYSTEM_UITOUCHGROUP_H

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace lantern {

class CCArray;

namespace ui {

class Widget;

/**
 * The layer that hosts a widget tree in a scene. It takes the scene's touches one by one,
 * finds the topmost widget under each new touch (children last to first, depth first) and
 * hands the later phases to the widgets it selected. Every selected widget gets every move;
 * the end or cancel of any claimed touch ends the whole selection. Visibility plays no part
 * in the search: a hidden widget that is enabled and touch-enabled takes touches.
 */
class TouchGroup : public CCLayer
{
public:
    TouchGroup();
    virtual ~TouchGroup();

    static TouchGroup* create();
    virtual bool init() override;

    virtual void onEnter() override;
    virtual void onEnterTransitionDidFinish() override;
    virtual void onExit() override;

    /** Add to, remove from and empty the root widget's widget children. */
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    virtual void clear();

    Widget* getWidgetByTag(int tag);
    Widget* getWidgetByName(const char* name);
    Widget* getRootWidget();

    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    /** Offers a new touch to the tree; true while any widget is selected. */
    bool checkEventWidget(CCTouch* touch, CCEvent* event);
    /** Offers the touch to the subtree of w, topmost first; true once a widget took it. */
    bool checkTouchEvent(Widget* w, CCTouch* touch, CCEvent* event);

protected:
    CCOwned<Widget> _rootWidget{this};
    /** The widgets that took touches and have not had their end or cancel yet. */
    CCOwned<CCArray> _selectedWidgets{this};

private:
    /** Takes each selected widget off the list and ends it, held alive through its handler. */
    void endSelection(CCTouch* touch, CCEvent* event, bool cancelled);
};

}  // namespace ui
}  // namespace lantern

#endif
