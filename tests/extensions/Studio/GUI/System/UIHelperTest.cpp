/*
 * Checks which widget the UIHelper searches return when several match, when none does and when the
 * root is null. One small tree with deliberately repeated tags and names serves all cases. Each
 * widget carries a unique label in its user data, and results are compared by that label, since
 * tag and name can't tell the repeated ones apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"
#include "extensions/Studio/GUI/System/UIHelper.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class UIHelperTest : public WidgetFixture
{
protected:
    /** A widget with a label (kept in its user data) for the test's messages. */
    Widget* make(Widget* parent, const char* label, int tag, const char* name, int actionTag,
                 const char* relativeName = nullptr)
    {
        Widget* w = Widget::create();
        w->setTag(tag);
        w->setName(name);
        w->setActionTag(actionTag);
        // Only the pointer is stored, so the label must outlive the widget; the string literals
        // used here do. The cast is needed because user data isn't const, but nothing writes to
        // it.
        w->setUserData(const_cast<char*>(label));
        if (relativeName)
        {
            RelativeLayoutParameter* p = RelativeLayoutParameter::create();
            p->setRelativeName(relativeName);
            w->setLayoutParameter(p);
        }
        if (parent)
            parent->addChild(w);
        return w;
    }
};

// Turns a failed search into the text "null", so hits and misses fit in one table.
std::string label(Widget* w) { return w ? static_cast<const char*>(w->getUserData()) : "null"; }

TEST_F(UIHelperTest, SearchesGoPreOrderFirstBranchFullyBeforeTheNext)
{
    // root ─┬─ x ── xg        x's grandchild and y share tag, name and action tag
    //       ├─ y ── yc        y and yc carry relative names
    //       └─ z              z has only a linear parameter
    Widget* root = make(nullptr, "root", 1, "root", 10);
    Widget* x = make(root, "x", 2, "x", 20);
    // Sits deeper than y but in an earlier branch. A search level by level would find y first, so
    // these two tell the search orders apart.
    make(x, "xg", 3, "dup", 30, "deep");
    Widget* y = make(root, "y", 3, "dup", 30, "rel");
    make(y, "yc", 4, "yc", 40, "child");
    Widget* z = make(root, "z", 5, "z", 50);
    // The relative search has to pass over a widget whose parameter is of another kind, as well as
    // over x, which was given none.
    z->setLayoutParameter(LinearLayoutParameter::create());

    struct Case
    {
        const char* name;
        std::function<Widget*()> search;
        const char* found;
    };
    // Tag, name and action tag searches start with the root itself and go down all levels, so the
    // shared values give "xg". The search by relative name looks at direct children only: "rel" is
    // found from the root, but "deep" sits one level further down and gives null. Started from y,
    // "child" is a direct child and is found.
    const Case cases[] = {
        {"tag of the root", [&] { return UIHelper::seekWidgetByTag(root, 1); }, "root"},
        {"shared tag", [&] { return UIHelper::seekWidgetByTag(root, 3); }, "xg"},
        {"tag of a last leaf", [&] { return UIHelper::seekWidgetByTag(root, 5); }, "z"},
        {"missing tag", [&] { return UIHelper::seekWidgetByTag(root, 99); }, "null"},
        {"shared name", [&] { return UIHelper::seekWidgetByName(root, "dup"); }, "xg"},
        {"name below the second branch", [&] { return UIHelper::seekWidgetByName(root, "yc"); }, "yc"},
        {"missing name", [&] { return UIHelper::seekWidgetByName(root, "none"); }, "null"},
        {"shared action tag", [&] { return UIHelper::seekActionWidgetByActionTag(root, 30); }, "xg"},
        {"missing action tag", [&] { return UIHelper::seekActionWidgetByActionTag(root, 7); }, "null"},
        {"relative name of a child", [&] { return UIHelper::seekWidgetByRelativeName(root, "rel"); }, "y"},
        {"relative name of a grandchild", [&] { return UIHelper::seekWidgetByRelativeName(root, "deep"); },
         "null"},
        {"relative name from a subtree", [&] { return UIHelper::seekWidgetByRelativeName(y, "child"); }, "yc"},
        {"null root", [&] { return UIHelper::seekWidgetByName(nullptr, "x"); }, "null"},
        {"null root by relative name", [&] { return UIHelper::seekWidgetByRelativeName(nullptr, "rel"); },
         "null"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, label(c.search()));
    }
}

}  // namespace
