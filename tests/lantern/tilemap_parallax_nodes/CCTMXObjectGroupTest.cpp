/*
 * Checks name lookup in a TMX object group: the helper puts dictionaries straight into the group's
 * object array, in call order, and objectNamed has to return the earliest one whose name matches
 * exactly, case included.
 */
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"

#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"

using namespace lantern;

namespace {

// A null name leaves the name key out altogether, which is a different case from an empty name.
// The returned pointer lets a test compare identity, not just content.
CCDictionary* object(CCTMXObjectGroup* group, const char* name, const char* tag)
{
    CCDictionary* dict = CCDictionary::create();
    if (name) {
        dict->setObject(CCString::create(name), std::string("name"));
    }
    dict->setObject(CCString::create(tag), std::string("tag"));
    group->getObjects()->addObject(dict);
    return dict;
}

TEST(TMXObjectGroupTest, ObjectNamedFindsTheFirstExactName)
{
    CCTMXObjectGroup group;
    EXPECT_EQ(group.objectNamed(""), nullptr);
    EXPECT_EQ(group.propertyNamed("p"), nullptr);
    EXPECT_STREQ(group.getGroupName(), "");
    EXPECT_EQ(group.getPositionOffset().x, 0);

    object(&group, nullptr, "nameless");
    CCDictionary* first = object(&group, "door", "first");
    object(&group, "door", "second");
    CCDictionary* empty = object(&group, "", "empty");
    EXPECT_EQ(group.objectNamed("door"), first);
    EXPECT_EQ(group.objectNamed("Door"), nullptr);
    EXPECT_EQ(group.objectNamed(""), empty);  // never the object without a name

    group.getProperties()->setObject(CCString::create("v"), std::string("p"));
    ASSERT_NE(group.propertyNamed("p"), nullptr);
    EXPECT_STREQ(group.propertyNamed("p")->getCString(), "v");
    CCPoolManager::purgePoolManager();
}

}  // namespace
