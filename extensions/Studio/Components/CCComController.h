#ifndef LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMCONTROLLER_H
#define LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMCONTROLLER_H

#include "extensions/Studio/Components/CCInputDelegate.h"
#include "platform/CCPlatformMacros.h"
#include "support/component/CCComponent.h"

NS_CC_EXT_BEGIN

/**
 * Behaviour for a scene object: attached to a node it has the node's per-frame update
 * scheduled, so its update runs every frame, and it can receive input through its delegate
 * side. update and the input handlers are what a derived controller overrides.
 */
class CCComController : public CCComponent, public CCInputDelegate
{
public:
    CCComController();
    virtual ~CCComController();

    static CCComController* create();
    static CCObject* createInstance();

    virtual bool init() override;
    /** Schedules the owner's per-frame update. */
    virtual void onEnter() override;
    /** Leaves the owner's update scheduled. */
    virtual void onExit() override;
    virtual void update(float delta) override;
    virtual bool isEnabled() const override;
    virtual void setEnabled(bool b) override;
};

NS_CC_EXT_END

#endif
