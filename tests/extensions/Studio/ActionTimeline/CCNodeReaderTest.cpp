/*
 * Writes small JSON node files, PNGs and sprite sheets into a test directory, reads them back
 * through the node reader and checks the trees, actions and log lines that result. A test builds
 * its JSON with node and tree, then either passes the text straight to loadNodeWithContent or goes
 * through load, which writes a file, reads it and keeps the captured log for logs. Image sizes
 * differ on purpose, so a content width tells which file a sprite came from. The reader and the
 * action cache are shared singletons within a test, so the JSON path, the record setting and
 * cached actions carry over from one read to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"
#include "extensions/Studio/ActionTimeline/CCNodeReader.h"
#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "TimelineFixture.h"

using namespace lantern;
using namespace lantern::test;
using namespace studio::timeline;

namespace {

// The node file of the notes: a node (tag 1) holding a sprite (tag 2) that moves from (0, 0)
// at frame 0 to (100, 50) at frame 30 and raises "hit" at frame 15.
const char* const kSceneFile = R"({ "textures": ["sheet.plist"], "texturesPng": ["sheet.png"],
  "nodeTree": { "classname": "Node", "options": { "visible": true, "actionTag": 1, "tag": 0 },
    "children": [ { "classname": "Sprite",
        "options": { "fileName": "a.png", "visible": true, "x": 10, "y": 20, "actionTag": 2, "opacity": 128 },
        "children": [] } ] },
  "action": { "duration": 30, "speed": 1,
    "timelines": [
      { "frameType": "PositionFrame", "actionTag": 2, "frames": [
          { "frameIndex": 0,  "tween": true,  "x": 0,   "y": 0 },
          { "frameIndex": 30, "tween": false, "x": 100, "y": 50 } ] },
      { "frameType": "ColorFrame", "actionTag": 2, "frames": [
          { "frameIndex": 0, "tween": true, "alpha": 255, "red": 255, "green": 255, "blue": 255 } ] },
      { "frameType": "EventFrame", "actionTag": 2, "frames": [ { "frameIndex": 15, "value": "hit" } ] } ] } })";

// Gives -1 when the user object is absent or of another type, which keeps "no action data" apart
// from a real action tag of 0.
int actionTagOf(CCNode* node)
{
    TimelineActionData* data = dynamic_cast<TimelineActionData*>(node->getUserObject());
    return data != nullptr ? data->getActionTag() : -1;
}

// The cast is unchecked and the index must be below the child count, so assert the count before
// calling where a short tree is a possible outcome.
CCNode* childAt(CCNode* node, unsigned int i)
{
    return static_cast<CCNode*>(node->getChildren()->objectAtIndex(i));
}

class NodeReaderTest : public TimelineFixture
{
protected:
    // The base SetUp comes first because the director used here belongs to it. One frame is run
    // before the test body, so the scene has already been through a main loop when nodes are
    // added.
    void SetUp() override
    {
        TimelineFixture::SetUp();
        scene = CCScene::create();
        director->runWithScene(scene);
        frame();
    }
    // The clock moves before the loop runs, so the loop sees 1/60 s as elapsed; without the
    // advance, actions would have no time to play.
    void frame()
    {
        clock.advance(1.0 / 60);
        director->mainLoop();
    }
    /** Writes the file and reads it with createNode; the log lines go to `logged`. */
    CCNode* load(const std::string& name, const std::string& json)
    {
        dir.write(name, json);
        // Capturing starts after the file is written and ends right after the read, so the log
        // holds what createNode printed. Each load replaces the log of the one before.
        StdoutCapture capture;
        CCNode* node = reader()->createNode(name);
        logged = capture.finish();
        return node;
    }
    // A plain substring search: an empty line is found in any log, so a table row with an empty
    // text makes no demand on the log.
    bool logs(const std::string& line) const { return logged.find(line) != std::string::npos; }
    // Options and children are pasted in as raw JSON text, so callers pass a complete object and a
    // complete array, brackets included.
    static std::string node(const std::string& classname, const std::string& options = "{}",
                            const std::string& children = "[]")
    {
        return "{\"classname\": \"" + classname + "\", \"options\": " + options + ", \"children\": " + children + "}";
    }
    // Wraps a node as a file without an action; a test that needs one adds the "action" key by
    // hand.
    static std::string tree(const std::string& root) { return "{\"nodeTree\": " + root + "}"; }

    CCScene* scene = nullptr;
    std::string logged;
};

TEST_F(NodeReaderTest, ANodeFileBuildsATreeWhoseActionPlaysAndRaisesItsEvents)
{
    // The sprite's image is 4 wide, which the content size check below relies on. The sheet is a
    // separate 8 x 8 image with one 2 x 2 frame that no sprite in the file uses.
    writePng("ui/a.png", 4, 4);
    writePng("ui/sheet.png", 8, 8);
    writeSheet("ui/sheet.plist", "f.png", 2, 2);
    CCNode* root = load("ui/scene.json", kSceneFile);
    ASSERT_NE(nullptr, root);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(1, actionTagOf(root));
    ASSERT_EQ(1u, root->getChildrenCount());
    CCSprite* sprite = dynamic_cast<CCSprite*>(childAt(root, 0));
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(2, actionTagOf(sprite));
    // 128 is the value from the node options. It holds only until the action runs, whose colour
    // key frame has alpha 255.
    EXPECT_EQ(128, sprite->getOpacity());
    EXPECT_EQ(10, sprite->getPositionX());
    EXPECT_EQ(4, sprite->getContentSize().width);
    // The sheets listed in the file are loaded into the shared frame cache by the read itself,
    // even when no sprite refers to them.
    EXPECT_NE(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("f.png"));

    ActionTimeline* action = cache()->createAction("ui/scene.json");
    EventRecorder recorder;
    // Listening starts before the action runs, so an event raised by the very first jump is
    // recorded too.
    recorder.listen(action);
    scene->addChild(root);
    root->runAction(action);
    // Frame 15 is halfway between the key frames at 0 and 30: x = 100 * 15 / 30 = 50 and y = 50 *
    // 15 / 30 = 25. The options' position (10, 20) no longer counts.
    action->gotoFrameAndPause(15);
    EXPECT_FLOAT_EQ(50, sprite->getPositionX());
    EXPECT_FLOAT_EQ(25, sprite->getPositionY());
    EXPECT_EQ(255, sprite->getOpacity());
    // 6 / 30 = 0.2 of the way gives (20, 10). Frame 6 also lies before the event timeline's single
    // key frame, and jumping back there enters that key frame again, hence the second "hit".
    action->gotoFrameAndPause(6);
    EXPECT_FLOAT_EQ(20, sprite->getPositionX());
    EXPECT_FLOAT_EQ(10, sprite->getPositionY());
    EXPECT_EQ((std::vector<std::string>{"hit", "hit"}), recorder.events) << "each jump onto the key frame";

    // Dropping the events of the two jumps leaves the record to the pass that follows.
    recorder.events.clear();
    action->gotoFrameAndPlay(0, 30, false);
    // 40 loops are more than the 30 frames of the pass, so a pass that does not loop has stopped
    // by then and rests on its last key frame.
    for (int i = 0; i < 40; i++)
        frame();
    EXPECT_FALSE(action->isPlaying());
    EXPECT_FLOAT_EQ(100, sprite->getPositionX());
    EXPECT_FLOAT_EQ(50, sprite->getPositionY());
    EXPECT_EQ(std::vector<std::string>{"hit"}, recorder.events) << "once for the pass";

    // The second read builds a new tree and reuses the cached action; its clone runs apart.
    CCNode* second = reader()->createNode("ui/scene.json");
    ASSERT_NE(nullptr, second);
    CCNode* secondSprite = childAt(second, 0);
    ActionTimeline* looping = cache()->createAction("ui/scene.json");
    // A recorder for each action shows that an event of one clone does not reach the listener of
    // the other.
    EventRecorder secondRecorder;
    secondRecorder.listen(looping);
    scene->addChild(second);
    second->runAction(looping);
    looping->gotoFrameAndPlay(0, 30, true);
    // 45 loops run through the 30 frames once and about 15 frames into the second round, so x is
    // near 50. The bounds 40 and 60 stand for frames 12 and 18 and leave room for a few frames of
    // drift at the wrap.
    for (int i = 0; i < 45; i++)
        frame();
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_LT(secondSprite->getPositionX(), 60);
    EXPECT_GT(secondSprite->getPositionX(), 40);
    // The first sprite stays where its own pass ended; a tree or action shared by both reads would
    // have moved it.
    EXPECT_FLOAT_EQ(100, sprite->getPositionX());
    // The fresh pass fires at once (frame 0, before the key frame), the loop fires again.
    EXPECT_EQ((std::vector<std::string>{"hit", "hit"}), secondRecorder.events);
    EXPECT_EQ(std::vector<std::string>{"hit"}, recorder.events);
}

TEST_F(NodeReaderTest, CommonOptionsAreAppliedToEveryNode)
{
    // Each row pairs an options object with the checks on the node read from it. Keys left out of
    // a row show the reader's defaults.
    const struct
    {
        const char* options;
        std::function<void(CCNode*)> check;
    } cases[] = {
        {"{}", [](CCNode* n) {
             // A missing "visible" reads as false, so a node without the key is hidden, while a
             // missing opacity gives the full 255.
             EXPECT_FALSE(n->isVisible());
             EXPECT_EQ(0, n->getTag());
             // Action data is attached even without an "actionTag": the result is 0 and not the -1
             // of a node that has none.
             EXPECT_EQ(0, actionTagOf(n));
             EXPECT_EQ(0, n->getAnchorPoint().x) << "the default (0.5, 0.5) makes no call";
             EXPECT_EQ(255, n->getOpacity());
         }},
        {"{\"visible\": true}", [](CCNode* n) { EXPECT_TRUE(n->isVisible()); }},
        {"{\"rotationSkewX\": 30}", [](CCNode* n) {
             // This one key turns both axes: 30 given for X shows up as 30 on Y as well.
             EXPECT_EQ(30, n->getRotationX());
             EXPECT_EQ(30, n->getRotationY());
         }},
        {"{\"colorG\": 0}", [](CCNode* n) {
             // Each colour channel has its own default of 255, so naming one channel leaves the
             // other two full.
             EXPECT_EQ(255, n->getColor().r);
             EXPECT_EQ(0, n->getColor().g);
             EXPECT_EQ(255, n->getColor().b);
         }},
        {"{\"opacity\": 300, \"colorR\": 256}", [](CCNode* n) {
             // Values are cut to eight bits, not clamped: 300 - 256 = 44 for the opacity, and 256
             // becomes 0 for red.
             EXPECT_EQ(44, n->getOpacity());
             EXPECT_EQ(0, n->getColor().r);
         }},
        {"{\"x\": 3, \"scaleX\": 2, \"rotation\": 5, \"skewX\": 1, \"skewY\": 2, \"anchorPointX\": 0, "
         "\"ZOrder\": 3, \"tag\": 7, \"actionTag\": 8}",
         [](CCNode* n) {
             EXPECT_EQ(3, n->getPositionX());
             EXPECT_EQ(2, n->getScaleX());
             // Only scaleX is in the row, so the Y scale keeps its default of 1.
             EXPECT_EQ(1, n->getScaleY());
             EXPECT_EQ(5, n->getRotation());
             EXPECT_EQ(2, n->getSkewY());
             EXPECT_EQ(0, n->getAnchorPoint().x);
             // With one anchor key given, the other falls back to 0.5. The pair (0, 0.5) differs
             // from the default pair, so the anchor is set here, unlike in the empty row.
             EXPECT_EQ(0.5f, n->getAnchorPoint().y);
             EXPECT_EQ(3, n->getZOrder());
             EXPECT_EQ(7, n->getTag());
             EXPECT_EQ(8, actionTagOf(n));
         }},
        {"{\"x\": \"a\", \"visible\": \"yes\", \"tag\": 1.5, \"actionTag\": null}", [](CCNode* n) {
             // A value of the wrong type falls back to the default (text for x gives 0, text for
             // visible gives false, null for actionTag gives 0), while the fraction 1.5 is cut to
             // 1 for the tag.
             EXPECT_EQ(0, n->getPositionX());
             EXPECT_FALSE(n->isVisible());
             EXPECT_EQ(1, n->getTag());
             EXPECT_EQ(0, actionTagOf(n));
         }},
    };
    for (const auto& c : cases)
    {
        // The JSON text goes in directly, so no file is written and no log is kept for these rows.
        CCNode* n = reader()->loadNodeWithContent(tree(node("Node", c.options)));
        ASSERT_NE(nullptr, n) << c.options;
        // Puts the row's options into the message of a check that fails inside the lambda, where
        // the row is otherwise unknown.
        SCOPED_TRACE(c.options);
        c.check(n);
    }
}

TEST_F(NodeReaderTest, SpritesComeFromCachedFramesOrFilesBelowTheJsonPath)
{
    // The same names exist below ui/ and at the top with different sizes: b.png is 5 or 6 wide and
    // the "cached" frame 2 or 3. A width therefore shows which directory was used.
    writePng("ui/a.png", 16, 16);
    writeSheet("ui/a.plist", "cached", 2, 2);
    writePng("ui/b.png", 5, 5);
    writePng("a.png", 16, 16);
    writeSheet("a.plist", "cached", 3, 3);
    writePng("b.png", 6, 6);
    // Four sprites in order: one from a file, one whose name matches a frame of the sheet, one
    // without a file name and one whose image does not exist.
    const std::string file =
        "{\"textures\": [\"a.plist\"], \"texturesPng\": [\"a.png\"], \"nodeTree\": " +
        node("Node", "{}",
             "[" + node("Sprite", "{\"fileName\": \"b.png\", \"flipX\": true}") + ", " +
                 node("Sprite", "{\"fileName\": \"cached\", \"flipY\": true}") + ", " + node("Sprite") + ", " +
                 node("Sprite", "{\"fileName\": \"missing.png\"}") + "]") +
        "}";
    const struct
    {
        // With record true, names are looked up below the JSON file's directory "ui/"; with false
        // the path stays empty and the files at the top are read.
        bool record;
        float fileSize;
        float frameSize;
    } cases[] = {{true, 5, 2}, {false, 6, 3}};
    for (const auto& c : cases)
    {
        // Without this, the second row could still find the first row's "cached" frame, 2 wide, in
        // the shared cache instead of the new one of 3.
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        reader()->setRecordJsonPath(c.record);
        CCNode* root = load("ui/scene.json", file);
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(c.record ? "ui/" : "", reader()->getJsonPath());
        // Both readers must agree on the path, since widgets in a node file are built by the GUI
        // reader.
        EXPECT_EQ(reader()->getJsonPath(), extension::GUIReader::shareReader()->getFilePath());
        ASSERT_EQ(3u, root->getChildrenCount()) << "the sprite that failed is left out";
        CCSprite* fromFile = static_cast<CCSprite*>(childAt(root, 0));
        CCSprite* fromFrame = static_cast<CCSprite*>(childAt(root, 1));
        EXPECT_EQ(c.fileSize, fromFile->getContentSize().width) << c.record;
        EXPECT_TRUE(fromFile->isFlipX());
        EXPECT_FALSE(fromFile->isFlipY());
        EXPECT_EQ(c.frameSize, fromFrame->getContentSize().width) << c.record;
        EXPECT_TRUE(fromFrame->isFlipY());
        // A sprite without a file name is still created, just empty, so it counts among the three
        // children.
        EXPECT_EQ(0, childAt(root, 2)->getContentSize().width);
        EXPECT_TRUE(logs("create sprite with file name : missing.png  failed.")) << logged;
    }
}

TEST_F(NodeReaderTest, WidgetsUnderANodeComeInATouchGroupOfTheirZOrder)
{
    // The action tag appears twice with different values, 3 inside the options and 9 on the node
    // object, to show which one wins.
    const std::string layout = "{\"classname\": \"Layout\", \"options\": {\"actionTag\": 3}, \"children\": [], "
                               "\"ZOrder\": 4, \"actionTag\": 9, \"visible\": true, \"x\": 5}";
    CCNode* root = load("w.json", tree(node("Node", "{}", "[" + layout + ", " + node("Node") + "]")));
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(2u, root->getChildrenCount());
    // The widget is not a direct child of the node: a touch group takes its place in the tree and
    // the widget hangs below the group's root widget.
    ui::TouchGroup* group = dynamic_cast<ui::TouchGroup*>(childAt(root, 0));
    ASSERT_NE(nullptr, group);
    // The one ZOrder value 4 is used twice, for the group among its siblings and for the widget
    // inside the group.
    EXPECT_EQ(4, group->getZOrder());
    ASSERT_EQ(1u, group->getRootWidget()->getChildrenCount());
    ui::Widget* widget = dynamic_cast<ui::Widget*>(childAt(group->getRootWidget(), 0));
    ASSERT_NE(nullptr, widget);
    EXPECT_EQ(4, widget->getZOrder());
    EXPECT_EQ(9, actionTagOf(widget)) << "the common keys come from the node object";
    EXPECT_EQ(5, widget->getPositionX());

    // The same layout as the root of a file comes back as the widget itself, without a group and
    // without a parent, so the caller decides where to put it.
    CCNode* bare = load("bare.json", tree(layout));
    ASSERT_NE(nullptr, dynamic_cast<ui::Widget*>(bare));
    EXPECT_EQ(nullptr, bare->getParent());
}

TEST_F(NodeReaderTest, NestedNodeFilesReadAgainstTheirOwnDirectory)
{
    writePng("ui/b.png", 5, 5);
    writePng("sub/c.png", 7, 7);
    // The inner sprite names its image as plain "c.png", which exists only below sub/, so it loads
    // only if the path follows the nested file.
    dir.write("sub/inner.json",
              "{\"nodeTree\": " + node("Node", "{}", "[" + node("Sprite", "{\"fileName\": \"c.png\", \"actionTag\": 5}") + "]") +
                  ", \"action\": {\"duration\": 8}}");
    // The nested node stands before the sprite on purpose: b.png is looked up after the inner
    // read, so it is found only if the path "ui/" was put back.
    CCNode* root = load("ui/outer.json",
                        tree(node("Node", "{}",
                                  "[" + node("Node", "{\"fileName\": \"sub/inner.json\", \"x\": 7, \"actionTag\": 4}") + ", " +
                                      node("Sprite", "{\"fileName\": \"b.png\"}") + "]")));
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(2u, root->getChildrenCount());
    CCNode* nested = childAt(root, 0);
    // The outer options are applied to the root of the nested file, which itself becomes the
    // child; no extra node is put between them.
    EXPECT_EQ(7, nested->getPositionX());
    EXPECT_EQ(4, actionTagOf(nested));
    ASSERT_EQ(1u, nested->getChildrenCount());
    EXPECT_EQ(7, childAt(nested, 0)->getContentSize().width);
    EXPECT_EQ(5, childAt(root, 1)->getContentSize().width) << "the outer file's sprite reads against ui/";
    EXPECT_EQ("ui/", reader()->getJsonPath());
    EXPECT_EQ("ui/", extension::GUIReader::shareReader()->getFilePath());

    // With the file gone, the duration of 8 can come only from the action stored while the outer
    // file was read.
    std::remove(dir.file("sub/inner.json").c_str());
    EXPECT_EQ(8, cache()->createAction("sub/inner.json")->getDuration()) << "the nested action is cached";
}

TEST_F(NodeReaderTest, DamagedNodeFilesGiveWhatCanBeRead)
{
    // Each row gives a file, whether a root is expected, how many children survive and a text the
    // log must contain. The child count is checked only when there is a root.
    const struct
    {
        const char* name;
        std::string file;
        bool root;
        // In the first row the reference to itself is dropped, leaving 0 children. In the ring,
        // ring-a keeps the root of ring-b as its 1 child, and the refusal comes when ring-b asks
        // for ring-a again.
        unsigned int children;
        // Where the text ends in a newline right after the colon, the class name must have been
        // logged as empty. The rows with unsupported classes name the class instead.
        const char* log;
    } cases[] = {
        {"self.json", tree(node("Node", "{}", "[" + node("Node", "{\"fileName\": \"self.json\"}") + "]")), true, 0,
         "node file self.json includes itself"},
        {"ring-a.json", tree(node("Node", "{}", "[" + node("Node", "{\"fileName\": \"ring-b.json\"}") + "]")), true, 1,
         "node file ring-a.json includes itself"},
        {"short.json", "{\"textures\": [\"x.plist\", \"y.plist\"], \"texturesPng\": [\"x.png\"], \"nodeTree\": " + node("Node") + "}",
         true, 0, "2 sprite sheets with 1 images: the first 1 are read"},
        {"names.json", "{\"textures\": [1], \"texturesPng\": [\"x.png\"], \"nodeTree\": " + node("Node") + "}", true, 0,
         "sprite sheet 0 is not named"},
        {"broken.json", "{\"nodeTree\": {", false, 0, "GetParseError"},
        {"empty.json", "", false, 0, "GetParseError"},
        {"notree.json", "{}", false, 0, "Not supported NodeType: \n"},
        {"noclass.json", tree(node("Node", "{}", "[{\"options\": {}}, 3, " + node("Node") + "]")), true, 1,
         "Not supported NodeType: \n"},
        {"widget.json", tree(node("Node", "{}", "[" + node("Widget") + "]")), true, 0, "Not supported NodeType: Widget"},
        {"text.json", tree(node("Node", "{}", "[" + node("Text", "{\"text\": \"a\"}") + "]")), true, 0,
         "Not supported NodeType: Text"},
        {"particle.json", tree(node("Node", "{}", "[" + node("Particle") + "]")), true, 0, "Not supported NodeType: Particle"},
        {"children.json", "{\"nodeTree\": {\"classname\": \"Node\", \"children\": {\"a\": 1}}}", true, 0, ""},
        {"deep.json", std::string(3000, '[') + std::string(3000, ']'), false, 0, "nested deeper"},
    };
    // Only the row's own file is written by load, so the second half of the ring has to exist
    // beforehand.
    dir.write("ring-b.json", tree(node("Node", "{}", "[" + node("Node", "{\"fileName\": \"ring-a.json\"}") + "]")));
    for (const auto& c : cases)
    {
        CCNode* root = load(c.name, c.file);
        EXPECT_EQ(c.root, root != nullptr) << c.name;
        if (root != nullptr)
        {
            EXPECT_EQ(c.children, root->getChildrenCount()) << c.name;
        }
        EXPECT_TRUE(logs(c.log)) << c.name << ": " << logged;
    }
}

// The creators refer to their reader weakly: a reader of its own, initialised and used, ends
// with its last release.
TEST_F(NodeReaderTest, AReaderOfItsOwnEndsWithItsLastRelease)
{
    // Made with new, not taken from the singleton, so the test holds the one reference and
    // TearDown does not touch this reader.
    NodeReader* own = new NodeReader();
    own->init();
    // Reading a node makes the reader use its creators, so a strong reference taken by one of them
    // would show up below.
    CCNode* made = own->loadNodeWithContent(tree(node("Node", "{\"tag\": 5}")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTag(), 5);
    CCWeakRef<NodeReader> weak(own);
    // If a creator held its reader strongly, the two would keep each other alive and the weak
    // reference would still be set after this release.
    own->release();
    EXPECT_FALSE(weak);
}

}  // namespace
