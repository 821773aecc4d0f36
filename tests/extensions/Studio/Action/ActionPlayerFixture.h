#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_ACTION_ACTIONPLAYERFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_ACTION_ACTIONPLAYERFIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <rapidjson/document.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Action/ActionManager.h"
#include "extensions/Studio/Action/ActionObject.h"
#include "extensions/Studio/GUI/WidgetFixture.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "support/CsbWriter.h"

namespace lantern {
namespace test {

using extension::ActionManager;
using extension::ActionObject;

/** The two forms of an "animation" block. */
enum class Form
{
    Json,
    Binary
};

inline const char* formName(Form form) { return form == Form::Json ? "json" : "binary"; }

/** What a driven widget shows, for comparisons within a small tolerance. */
struct Shown
{
    float x, y, scaleX, scaleY, rotation;
    int opacity, r, g, b;
};

/**
 * A running scene holding a small widget tree: root (action tag 1) with "mover" (action tag 5,
 * at (10, 10)) and "other" (action tag 7). Animation blocks are handed to the shared action
 * manager as the UI readers do, in JSON or binary form; tear-down drops the manager.
 */
class ActionPlayerFixture : public WidgetFixture
{
protected:
    static constexpr double kStep = 0.125;

    void SetUp() override
    {
        WidgetFixture::SetUp();
        root = buildTree();
        scene->addChild(root);
    }
    void TearDown() override
    {
        ActionManager::purge();
        WidgetFixture::TearDown();
    }

    /** A fresh tree: mover's "alive" flag tells when it is destroyed. */
    ui::Widget* buildTree()
    {
        ui::Widget* top = ui::Widget::create();
        top->setActionTag(1);
        mover = ProbeWidget::create("mover", nullptr);
        mover->setActionTag(5);
        mover->setPosition(CCPoint(10, 10));
        mover->alive = &moverAlive;
        moverAlive = true;
        top->addChild(mover);
        other = ProbeWidget::create("other", nullptr);
        other->setActionTag(7);
        top->addChild(other);
        return top;
    }

    /** Hands the block to the manager under the file name; false when the text does not
     *  parse or (binary) does not bind. */
    bool load(Form form, const std::string& file, const std::string& animation, CCObject* tree)
    {
        const std::string json = "{\"animation\": " + animation + "}";
        if (form == Form::Json)
        {
            rapidjson::Document doc;
            doc.Parse(json.c_str());
            if (doc.HasParseError())
                return false;
            ActionManager::shareManager()->initWithDictionary(file.c_str(), doc["animation"], tree);
            return true;
        }
        std::string image = CsbWriter::fromJson(json);
        extension::CocoLoader loader;
        if (image.empty() || !loader.ReadCocoBinBuff(&image[0], image.size()))
            return false;
        extension::stExpCocoNode* top = loader.GetRootCocoNode();
        extension::stExpCocoNode* members = top->GetChildArray(&loader);
        for (int i = 0; i < top->GetChildNum(); ++i)
        {
            if (std::strcmp(members[i].GetName(&loader), "animation") == 0)
                ActionManager::shareManager()->initWithBinary(file.c_str(), tree, &loader, members + i);
        }
        return true;
    }

    ActionObject* action(const char* file, const char* name)
    {
        return ActionManager::shareManager()->getActionByName(file, name);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame(kStep);
    }

    static Shown shown(ui::Widget* w)
    {
        const ccColor3B c = w->getColor();
        return {w->getPositionX(), w->getPositionY(), w->getScaleX(), w->getScaleY(), w->getRotation(),
                w->getOpacity(), c.r, c.g, c.b};
    }

    static void expectShown(ui::Widget* w, const Shown& want, const std::string& label)
    {
        const Shown got = shown(w);
        EXPECT_NEAR(got.x, want.x, 1e-3) << label;
        EXPECT_NEAR(got.y, want.y, 1e-3) << label;
        EXPECT_NEAR(got.scaleX, want.scaleX, 1e-4) << label;
        EXPECT_NEAR(got.scaleY, want.scaleY, 1e-4) << label;
        EXPECT_NEAR(got.rotation, want.rotation, 1e-3) << label;
        EXPECT_NEAR(got.opacity, want.opacity, 1) << label;
        EXPECT_NEAR(got.r, want.r, 1) << label;
        EXPECT_NEAR(got.g, want.g, 1) << label;
        EXPECT_NEAR(got.b, want.b, 1) << label;
    }

    ui::Widget* root = nullptr;
    ProbeWidget* mover = nullptr;
    ProbeWidget* other = nullptr;
    bool moverAlive = false;
};

/** One animation "Animation0" (unit time 0.1) driving action tag 5 through key frames 0, 10
 *  and 30 of every kind. Members stand in the order the binary form reads them. */
inline std::string threeKeyAnimation(bool loop)
{
    return std::string(R"({"actionlist": [{"name": "Animation0", "loop": )") + (loop ? "true" : "false") +
           R"(, "unittime": 0.1, "actionnodelist": [{"ActionTag": 5, "actionframelist": [
        {"frameid": 0, "tweenType": 0, "positionx": 0, "positiony": 0, "scalex": 1, "scaley": 1,
         "rotation": 0, "opacity": 255, "colorb": 255, "colorg": 255, "colorr": 255},
        {"frameid": 10, "tweenType": 0, "positionx": 100, "positiony": 0, "scalex": 2, "scaley": 2,
         "rotation": 90, "opacity": 0, "colorb": 0, "colorg": 0, "colorr": 255},
        {"frameid": 30, "tweenType": 0, "positionx": 100, "positiony": 200, "scalex": 1, "scaley": 3,
         "rotation": 30, "opacity": 128, "colorb": 255, "colorg": 0, "colorr": 0}]}]}]})";
}

}  // namespace test
}  // namespace lantern

#endif
