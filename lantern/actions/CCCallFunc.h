#ifndef LANTERN_ACTIONS_CCCALLFUNC_H
#define LANTERN_ACTIONS_CCCALLFUNC_H

#include "actions/CCActionInstant.h"
#include "base_nodes/CCOwned.h"

NS_CC_BEGIN

/** Calls a member function of an object, a script function (by handler id), or both, the
 *  member function first. Each action owns its handler id: a copy gets an id of its own, and the
 *  destructor gives the id back to the script engine. */
class CCCallFunc : public CCActionInstant
{
public:
    CCCallFunc()
        : m_nScriptHandler(0)
        , m_pCallFunc(nullptr)
    {
    }
    virtual ~CCCallFunc();

    /** Null when the init fails. */
    static CCCallFunc* create(CCObject* pSelectorTarget, SEL_CallFunc selector);
    /** A script function's handler id; 0 is none. */
    static CCCallFunc* create(int nHandler);

    int getScriptHandler() const { return m_nScriptHandler; }
    CCObject* getTargetCallback() const { return m_pSelectorTarget; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;

    /** Retains the new selector target and releases the previous one. */
    virtual bool initWithTarget(CCObject* pSelectorTarget);
    virtual void execute();

protected:
    /** Calls the script handler, holding this action and the one it runs in for the call: the
     *  script may stop either, or their node, or step them. Out of line (it is the rare path),
     *  so a selector's call stays lean. */
    void callScript(CCObject* pTarget);

    CCOwned<CCObject> m_pSelectorTarget{this};
    int m_nScriptHandler;
    SEL_CallFunc m_pCallFunc;
};

NS_CC_END

#endif
