/*
 * Abstract interface with one lookup for each of three handler kinds, every lookup taking the
 * target object and a selector name.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBSELECTORRESOLVER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBSELECTORRESOLVER_H

#include "cocoa/CCObject.h"
#include "extensions/GUI/CCControlExtension/CCInvocation.h"

NS_CC_EXT_BEGIN

/** Turns the selector names of a document into handlers of a target. */
class CCBSelectorResolver
{
public:
    virtual ~CCBSelectorResolver() {}

    virtual SEL_MenuHandler resolveMenuItemSelector(CCObject* pTarget, const char* pSelectorName) = 0;
    /* Not pure, unlike the other two: a subclass that leaves it out answers null for every name. */
    virtual SEL_CallFuncN resolveCallFuncSelector(CCObject* pTarget, const char* pSelectorName) { return nullptr; }
    virtual SEL_CCControlHandler resolveControlSelector(CCObject* pTarget, const char* pSelectorName) = 0;
};

NS_CC_EXT_END

#endif
