/*
 * Prepares pictures, sprite frames and a touch group for image widget tests, and offers helpers
 * that send touches and describe nodes as text. SetUp() writes the files first, then registers the
 * sheet, then puts the group on the scene; TearDown() empties the frame cache before the base
 * class cleans up. Tests place a widget with host() and then pass touch phases straight to the
 * group's handlers.
 */
#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_GUI_UIWIDGETS_IMAGEWIDGETFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_GUI_UIWIDGETS_IMAGEWIDGETFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "tests/extensions/Studio/GUI/WidgetFixture.h"

namespace lantern {
namespace test {

/**
 * The widget fixture with small solid pictures on the search path and a sprite sheet in the
 * frame cache: "bar.png" 200 x 20 red, "square.png" 64 x 64 green, "box.png" 40 x 40 blue,
 * "wide.png" 100 x 40 white; frames "big.png" (40 x 40) and "small.png" (20 x 20) of
 * "sheet.png". A touch group on the scene hosts widgets for touch tests.
 */
class ImageWidgetFixture : public WidgetFixture
{
protected:
    void SetUp() override
    {
        // Has to come first, since the lines below use the inherited dir and scene.
        WidgetFixture::SetUp();
        png("bar.png", 200, 20, {255, 0, 0, 255});
        png("square.png", 64, 64, {0, 255, 0, 255});
        png("box.png", 40, 40, {0, 0, 255, 255});
        png("wide.png", 100, 40, {255, 255, 255, 255});
        png("sheet.png", 64, 64, {255, 255, 0, 255});
        // The two frames lie side by side on the 64 x 64 sheet, "small.png" starting at x 40 where
        // "big.png" ends. Offsets are zero and each source size equals its frame, so a sprite's
        // content size is simply the frame size.
        dir.write("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>big.png</key><dict><key>frame</key><string>{{0,0},{40,40}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{40,40}}</string><key>sourceSize</key><string>{40,40}</string></dict>
<key>small.png</key><dict><key>frame</key><string>{{40,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{20,20}}</string><key>sourceSize</key><string>{20,20}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)");
        // The sheet's picture is named inside the plist, so "sheet.png" has to be on disk before
        // this call.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(dir.file("sheet.plist").c_str());
        group = ui::TouchGroup::create();
        scene->addChild(group);
    }
    void TearDown() override
    {
        // The frame cache is shared by the whole process, so without the purge the frames of one
        // test would still be there in the next.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        WidgetFixture::TearDown();
    }

    // Writes a picture of one colour into the test directory. It returns void because the ASSERT
    // macros leave a function with a plain return.
    void png(const std::string& name, int w, int h, Rgba c)
    {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < w * h; ++i)
            rgba.insert(rgba.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                     static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.a)});
        CCImage image;
        // Raw data is four bytes per pixel with 8 bits per channel, so a 200 x 20 picture passes
        // 16000 bytes.
        ASSERT_TRUE(image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, w, h, 8));
        // The false keeps the alpha channel instead of reducing the picture to RGB.
        ASSERT_TRUE(image.saveToFile(dir.file(name).c_str(), false));
    }

    /** Puts the widget in the touch group at (x, y). */
    template <typename W>
    W* host(W* widget, float x, float y)
    {
        widget->setPosition(CCPoint(x, y));
        group->addWidget(widget);
        return widget;
    }
    // Calls the handlers directly with a null event and drops the result of ccTouchBegan(), so
    // later phases arrive even if the group did not claim the touch.
    void touch(TouchPhase phase, CCTouch* t)
    {
        switch (phase)
        {
        case TouchBegan: group->ccTouchBegan(t, nullptr); break;
        case TouchMoved: group->ccTouchMoved(t, nullptr); break;
        case TouchEnded: group->ccTouchEnded(t, nullptr); break;
        case TouchCancelled: group->ccTouchCancelled(t, nullptr); break;
        }
    }

    // Gives both scales as text such as "(2, 0.5)", so that a failed comparison prints readable
    // values.
    static std::string scale(CCNode* n) { return str(n->getScaleX(), n->getScaleY()); }
    // The content size does not include the node's scale: a 64 x 64 sprite scaled by 2 still gives
    // "(64, 64)".
    static std::string size(CCNode* n) { return str(n->getContentSize()); }
    static bool isNine(CCNode* n) { return dynamic_cast<extension::CCScale9Sprite*>(n) != nullptr; }
    static CCSprite* sprite(CCNode* n) { return dynamic_cast<CCSprite*>(n); }

    // Held by the scene once it has been added there; this pointer does not own it.
    ui::TouchGroup* group = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
