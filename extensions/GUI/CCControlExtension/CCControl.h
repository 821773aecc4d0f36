#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCONTROL_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCONTROL_H

#include <map>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCInvocation.h"

namespace lantern {

class CCArray;
class CCDictionary;
class CCTouch;

namespace extension {

enum
{
    CCControlEventTouchDown = 1 << 0,
    CCControlEventTouchDragInside = 1 << 1,
    CCControlEventTouchDragOutside = 1 << 2,
    CCControlEventTouchDragEnter = 1 << 3,
    CCControlEventTouchDragExit = 1 << 4,
    CCControlEventTouchUpInside = 1 << 5,
    CCControlEventTouchUpOutside = 1 << 6,
    CCControlEventTouchCancel = 1 << 7,
    CCControlEventValueChanged = 1 << 8,
};

/** The number of defined control event bits. */
const int kControlEventTotalNumber = 9;

/** A control's state: one value at a time, not a mask. */
typedef int CCControlState;
enum
{
    CCControlStateNormal = 1 << 0,
    CCControlStateHighlighted = 1 << 1,
    CCControlStateDisabled = 1 << 2,
    CCControlStateSelected = 1 << 3,
};

/**
 * The base of the target-action widgets: a state, the enabled, selected and highlighted flags,
 * native actions registered per event bit and one script handler id per event bit.
 *
 * Sending a mask of events dispatches it bit by bit from the lowest; for each bit the native
 * actions run in registration order, then the script handler. The script handler ids are owned
 * by the control: an id is released in the script engine when it is replaced or removed and
 * when the control dies.
 */
class CCControl : public CCNode
{
public:
    CCControl();
    virtual ~CCControl();

    static CCControl* create();

    virtual bool init() override;

    virtual CCControlState getState() { return m_eState; }
    /** Stores the flag; the state becomes Normal when enabling, Disabled when disabling. */
    virtual void setEnabled(bool bEnabled);
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setSelected(bool bSelected);
    virtual bool isSelected() { return m_bSelected; }
    virtual void setHighlighted(bool bHighlighted);
    virtual bool isHighlighted() { return m_bHighlighted; }
    /** Rebuilds the appearance from the state; nothing in the base. */
    virtual void needsLayout();

    /** Dispatches every defined bit of the mask: its actions, then its script handler. */
    virtual void sendActionsForControlEvents(CCControlEvent controlEvents);
    /** Registers the pair once for each defined bit of the mask. */
    virtual void addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                     CCControlEvent controlEvents);
    /** Removes matching pairs for each defined bit of the mask; a null target or action matches
     *  any, both null empty the lists. */
    virtual void removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                        CCControlEvent controlEvents);

    /** The touch's GL location in this control's node space. */
    virtual CCPoint getTouchLocation(CCTouch* touch);
    /** The touch's location in the parent's space against the bounding box, edges included. */
    virtual bool isTouchInside(CCTouch* touch);

    /** False when an ancestor is invisible; the control's own visibility is not tested. */
    bool hasVisibleParents();

    /** Stores a script handler id under exactly that key; an earlier, different id is released. */
    void addHandleOfControlEvent(int nFunID, CCControlEvent controlEvent);
    /** Erases and releases the id stored under exactly that key, if any. */
    void removeHandleOfControlEvent(CCControlEvent controlEvent);
    /** The id under exactly that key, or -1. */
    int getHandleOfControlEvent(CCControlEvent controlEvent);

    void addTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                            CCControlEvent controlEvent);
    void removeTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                               CCControlEvent controlEvent);

protected:
    /** The list of invocations of one event, created (empty) when absent. */
    CCArray* dispatchListforControlEvent(CCControlEvent controlEvent);

    CCControlState m_eState;
    bool m_bEnabled;
    bool m_bSelected;
    bool m_bHighlighted;
    CCOwned<CCDictionary> m_pDispatchTable{this};
    std::map<int, int> m_mapHandleOfControlEvent;

private:
    void forEachEventBit(CCControlEvent controlEvents, CCObject* target, SEL_CCControlHandler action,
                         void (CCControl::*perBit)(CCObject*, SEL_CCControlHandler, CCControlEvent));
    static void releaseScriptHandler(int handler);
    /** Releases the handler id unless another event still holds it. */
    void releaseUnheldScriptHandler(int handler);
    /** Empties the handler map, releasing each id it held once. */
    void releaseScriptHandlers();
};

}  // namespace extension
}  // namespace lantern

#endif
