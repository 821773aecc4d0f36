// Rich text from Lua: the elements' common properties, removeElement's two forms, and the
// content size that stays a view of the widget.

#include <gtest/gtest.h>

#include "DirectorBindingFixture.h"

namespace lantern {
namespace test {
namespace {

class RichTextBindingTest : public DirectorBindingTest
{
protected:
    void SetUp() override
    {
        DirectorBindingTest::SetUp();
        run("white = ccc3(255, 255, 255) rich = RichText:create()");
    }
};

TEST_F(RichTextBindingTest, ElementsAndTheirCommonProperties)
{
    const Case cases[] = {
        {"luab.type(RichElementText:create(1, white, 255, 'a', 'Arial', 12))", "RichElementText"},
        {"luab.type(RichElementCustomNode:create(1, white, 255, CCNode:create()))", "RichElementCustomNode"},
        {"RichElementText:create(1, nil, 255, 'a', 'Arial', 12)", argError("create", 3, "nil", "value")},
        {"RichElementText:new_local():init(1, white, 255)", argError("init", 5, "[no object]", "string")},
        {"RichElement:new_local():init(1, white, 256)", "true"},
        {"RichElementText.create(RichElement, 1, white, 255, 'a', 'Arial', 12)",
         argError("create", 1, "class RichElement", "RichElementText")},
        {"rich:setAnchorPoint(0.5, 0.5)", argError("setAnchorPoint", 2, "number", "const CCPoint")},
        {"rich:pushBackElement(RichElementText:create(1, white, 255, 'a', 'Arial', 12)), rich:formatText()", "nil"},
        {"rich:removeElement(0), rich:removeElement(RichElementText:create(1, white, 255, 'a', 'Arial', 12))", "nil"},
        // nil is no element and no index.
        {"rich:removeElement(nil)", argError("removeElement", 2, "nil", "number")},
        {"rich:removeElement()", argError("removeElement", 2, "[no object]", "number")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(RichTextBindingTest, ContentSizeIsALiveViewEmptiedWithTheWidget)
{
    run("size = rich:getContentSize() w0 = size.width\n"
        "rich:pushBackElement(RichElementText:create(1, white, 255, 'some text', 'Arial', 20)) rich:formatText()");
    EXPECT_EQ("const CCSize,true", eval("luab.type(size), size.width > w0"));
    // The widget dies with its last reference: the view goes with it.
    run("rich = nil collectgarbage() collectgarbage()");
    CCPoolManager::sharedPoolManager()->pop();
    run("collectgarbage()");
    EXPECT_EQ("error: invalid 'self' in accessing variable 'width'", eval("size.width"));
}

}  // namespace
}  // namespace test
}  // namespace lantern
