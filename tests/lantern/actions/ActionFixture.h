#ifndef LANTERN_TESTS_LANTERN_ACTIONS_ACTIONFIXTURE_H
#define LANTERN_TESTS_LANTERN_ACTIONS_ACTIONFIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "math/gl_matrix.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

namespace lantern {
namespace test {

/** Everything the probes and callbacks of one test did, in order. */
inline std::vector<std::string>& actionLog()
{
    static std::vector<std::string> log;
    return log;
}

inline std::string fmt(float v)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%.4g", v);
    return buf;
}

/** An interval action that logs its starts, updates and stops under a name. */
class Probe : public CCActionInterval
{
public:
    static Probe* make(const std::string& name, float duration)
    {
        Probe* p = new Probe();
        p->initWithDuration(duration);
        p->name = name;
        p->autorelease();
        return p;
    }
    void startWithTarget(CCNode* t) override
    {
        CCActionInterval::startWithTarget(t);
        actionLog().push_back(name + ".start");
    }
    void update(float t) override
    {
        last = t;
        ++updates;
        actionLog().push_back(name + ".update(" + fmt(t) + ")");
    }
    void stop() override
    {
        actionLog().push_back(name + ".stop");
        CCActionInterval::stop();
    }
    CCObject* copyWithZone(CCZone* zone) override
    {
        Probe* p = new Probe();
        p->initWithDuration(m_fDuration);
        p->name = name + "'";
        return p;
    }
    std::string name;
    float last = -1;
    int updates = 0;
};

/** A selector target for call-function actions: logs each call. */
class Callee : public CCObject
{
public:
    static Callee* make(const std::string& name)
    {
        Callee* c = new Callee();
        c->name = name;
        c->autorelease();
        return c;
    }
    void call()
    {
        ++calls;
        actionLog().push_back(name);
    }
    void callWithNode(CCNode* node)
    {
        ++calls;
        lastNode = node;
        actionLog().push_back(name);
    }
    std::string name;
    int calls = 0;
    CCNode* lastNode = nullptr;
};

/** Runs actions on nodes through the director's action manager with fixed frame times. */
class ActionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        actionLog().clear();
        CCPoolManager::sharedPoolManager()->push();
        mgr = CCDirector::sharedDirector()->getActionManager();
        node = CCNode::create();
    }
    void TearDown() override
    {
        mgr->removeAllActions();
        CCPoolManager::sharedPoolManager()->pop();
    }
    CCAction* run(CCAction* action, CCNode* target = nullptr)
    {
        mgr->addAction(action, target ? target : node, false);
        return action;
    }
    void tick(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            mgr->update(dt);
    }
    unsigned int running(CCNode* target = nullptr)
    {
        return mgr->numberOfRunningActionsInTarget(target ? target : node);
    }
    /** Steps until the node has no action left; the number of steps, or -1 after `limit`. */
    int stepsUntilDone(float dt, int limit = 10000)
    {
        for (int i = 1; i <= limit; ++i)
        {
            mgr->update(dt);
            if (running() == 0)
                return i;
        }
        return -1;
    }

    CCActionManager* mgr = nullptr;
    CCNode* node = nullptr;
};

/** The action fixture for grid effects: a current GL context, a 96 x 64 window (grid steps of
 *  24 x 16 on a 4 x 4 grid) and the recording script engine taking the assertion reports. */
class GridEffectFixture : public ActionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        ActionFixture::SetUp();
        engine = RecordingScriptEngine::install();
        useWindow(96, 64);
    }
    void TearDown() override
    {
        ActionFixture::TearDown();
        RecordingScriptEngine::uninstall();
        kmGLFreeAll();
    }

    HeadlessGL gl{16, 16};
    RecordingScriptEngine* engine = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
