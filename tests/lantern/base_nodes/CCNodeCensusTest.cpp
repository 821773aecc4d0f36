#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObjectCensus.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

using namespace lantern;

namespace {

// The census counts nodes by their class while they live, as every other object: a node that a
// ring of references keeps past a game's end shows nowhere else.
TEST(CCNodeCensusTest, CountsNodesByTheirClassWhileTheyLive)
{
    CCObjectCensus::enable();
    CCDirector::sharedDirector();  // the scheduler and action manager every node holds
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    const std::map<std::string, int> before = CCObjectCensus::counts();
    const auto added = [&before](const std::string& name) {
        const std::map<std::string, int> now = CCObjectCensus::counts();
        const auto at = now.find(name);
        const auto was = before.find(name);
        return (at == now.end() ? 0 : at->second) - (was == before.end() ? 0 : was->second);
    };
    CCNode* node = new CCNode();
    CCScene* scene = new CCScene();
    ASSERT_TRUE(scene->init());
    scene->addChild(node);
    EXPECT_EQ(added("CCNode"), 1);
    EXPECT_EQ(added("CCScene"), 1);
    node->release();
    scene->release();
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    EXPECT_EQ(CCObjectCensus::difference(before, CCObjectCensus::counts()), "");
}

}  // namespace
