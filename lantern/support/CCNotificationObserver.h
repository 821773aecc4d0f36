#ifndef LANTERN_SUPPORT_CCNOTIFICATIONOBSERVER_H
#define LANTERN_SUPPORT_CCNOTIFICATIONOBSERVER_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** One registration with the notification center: a target (not retained), a native callback or a
 *  script handler id, a name and an optional object filter (not retained). */
class CCNotificationObserver : public CCObject
{
public:
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    virtual ~CCNotificationObserver();

    /** Calls the selector on the target with sender, or with the observer's object when sender is
     *  null. Nothing happens without a target or without a selector. */
    void performSelector(CCObject* sender);

    virtual CCObject* getTarget();
    virtual SEL_CallFuncO getSelector();
    virtual char* getName();
    virtual CCObject* getObject();
    virtual int getHandler();
    virtual void setHandler(int var);

private:
    CCObject* target;  // weak: followed only for a native observer (removed by its target)
    SEL_CallFuncO selector;
    char* name;
    CCObject* object;  // weak: compared, never followed
    int handler;
};

NS_CC_END

#endif
