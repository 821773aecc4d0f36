/*
 * Feeds small XML documents to the skeleton and atlas readers and checks the objects that come
 * out. Most tests wrap a fragment in a complete document with a builder, read it through a parse
 * helper, and compare fields, often from a table of cases. The last test drives the parser
 * directly on XML roots. Durations in the documents count frames and come out in seconds, at 24
 * frames per second in these fixtures. A refused document shows up as std::invalid_argument, while
 * odd attribute values mostly load with a fallback or a clamped number.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extensions/BoneKit/objects/XMLDataParser.h"
#include "support/TestHelpers.h"
#include "tests/extensions/BoneKit/BoneKitXml.h"

using namespace boneKit;
using boneKit::test::armatureDocument;
using boneKit::test::parseAtlas;
using boneKit::test::parseSkeleton;
using boneKit::test::timelineDocument;

namespace {

// The bone must have a timeline, because the lookup result is used without a null check, while a
// bad index throws from at(). The cast relies on the frames of a transform timeline being
// transform frames, though the list stores them under a more general type.
TransformFrame* transformFrame(AnimationData* animation, const std::string& bone, size_t index)
{
    return static_cast<TransformFrame*>(animation->getTimeline(bone)->frameList.at(index));
}

/** The what() of the exception the skeleton reader throws for the text, or "" when none. */
std::string refusal(const std::function<void()>& read)
{
    // Only std::invalid_argument is turned into text. Any other exception leaves this function and
    // fails the running test.
    try
    {
        read();
    }
    catch (const std::invalid_argument& error)
    {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(XMLDataParserTest, HeroFixtureLoadsWithRelativeTransforms)
{
    auto skeleton = parseSkeleton(boneKit::test::heroSkeletonText());
    EXPECT_EQ("hero", skeleton->name);
    ArmatureData* armature = skeleton->getArmatureData("hero");
    ASSERT_NE(nullptr, armature);
    ASSERT_EQ(2u, armature->boneDataList.size());
    EXPECT_EQ("body", armature->boneDataList[0]->name);
    BoneData* arm = armature->boneDataList[1];
    EXPECT_EQ("arm", arm->name);
    EXPECT_EQ("body", arm->parent);
    EXPECT_FLOAT_EQ(10, arm->length);
    EXPECT_FLOAT_EQ(10, arm->transform.x);

    SlotData* slot = armature->getSkinData("")->getSlotData("armSlot");
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ("arm", slot->parent);
    EXPECT_FLOAT_EQ(1, slot->zOrder);
    EXPECT_EQ("normal", slot->blendMode);
    ASSERT_EQ(1u, slot->displayDataList.size());
    EXPECT_EQ(DisplayData::IMAGE, slot->displayDataList[0]->type);
    EXPECT_FLOAT_EQ(2, slot->displayDataList[0]->pivot.x);
    ASSERT_NE(nullptr, skeleton->getSubTexturePivot("arm.png"));
    // The display's own pivot is 2 while the pivot recorded under its texture name is 0, so the
    // two are separate values.
    EXPECT_FLOAT_EQ(0, skeleton->getSubTexturePivot("arm.png")->x);

    ASSERT_EQ(1u, armature->animationDataList.size());
    AnimationData* walk = armature->animationDataList[0];
    EXPECT_EQ("walk", walk->name);
    EXPECT_EQ(24u, walk->frameRate);
    // Two seconds at 24 frames per second stand for 48 frames. The second clip frame starts at 1
    // and lasts 1, so it ends exactly with the clip.
    EXPECT_FLOAT_EQ(2, walk->duration);
    EXPECT_FLOAT_EQ(0.3f, walk->fadeInTime);
    // NaN is unequal even to itself, so it needs isnan rather than an equality check.
    EXPECT_TRUE(std::isnan(walk->tweenEasing));
    ASSERT_EQ(2u, walk->frameList.size());
    EXPECT_EQ("step", walk->frameList[0]->event);
    EXPECT_EQ("foot.mp3", walk->frameList[1]->sound);
    EXPECT_FLOAT_EQ(1, walk->frameList[1]->position);
    EXPECT_FLOAT_EQ(1, walk->frameList[1]->duration);

    // The address is compared, since the bone must get the shared object itself and not an equal
    // copy.
    EXPECT_EQ(&TransformTimeline::HIDE_TIMELINE, walk->getTimeline("body"));
    TransformTimeline* timeline = walk->getTimeline("arm");
    ASSERT_EQ(2u, timeline->frameList.size());
    EXPECT_TRUE(timeline->transformed);
    TransformFrame* first = transformFrame(walk, "arm", 0);
    TransformFrame* second = transformFrame(walk, "arm", 1);
    EXPECT_FLOAT_EQ(-1, first->zOrder) << "less the slot's z";
    EXPECT_EQ(nullptr, first->color);
    // Frames hold differences from the timeline's origin, which is why the first frame reads 0
    // here and the pivot of 2 is found on the timeline instead of in the frames.
    EXPECT_FLOAT_EQ(0, first->transform.x);
    EXPECT_FLOAT_EQ(2, timeline->originPivot.x);
    EXPECT_FLOAT_EQ(0, second->pivot.x);
    // A quarter turn: 90 degrees in the document is pi / 2 radians here.
    EXPECT_FLOAT_EQ(1.5707964f, second->transform.skewX);
    EXPECT_FLOAT_EQ(1, second->duration);
    ASSERT_NE(nullptr, second->color);
    EXPECT_FLOAT_EQ(0.5f, second->color->alphaMultiplier);
    EXPECT_FLOAT_EQ(1, second->color->redMultiplier);

    auto atlas = parseAtlas(boneKit::test::heroAtlasText());
    EXPECT_EQ("hero", atlas->name);
    EXPECT_EQ("hero.png", atlas->imagePath);
    // The count is checked first because indexing a missing name would insert an empty rectangle.
    ASSERT_EQ(1u, atlas->rects.count("arm.png"));
    EXPECT_EQ(4, atlas->rects["arm.png"].width);
}

TEST(XMLDataParserTest, DocumentsAreRefusedOrAccepted)
{
    struct Case
    {
        // A start tag without its closing bracket. The loop adds the bracket, one armature and the
        // matching end tag.
        std::string root;
        // Expected message, with an empty string when the document must load.
        std::string refusal;
    };
    // The version is compared as text, so "2.30" and "2.3 " are refused although they are
    // numerically equal to 2.3. It is also checked before the frame rate: the row with version 2.4
    // and no frame rate reports the version. A name has to be present but may be empty, as the
    // last row shows.
    const std::vector<Case> cases = {
        {"<boneKit version=\"2.3\" frameRate=\"24\" name=\"s\"", ""},
        {"<boneKit version=\"2.30\" frameRate=\"24\" name=\"s\"", "Nonsupport version!"},
        {"<boneKit version=\"2.4\" frameRate=\"24\" name=\"s\"", "Nonsupport version!"},
        {"<boneKit version=\"2.3 \" frameRate=\"24\" name=\"s\"", "Nonsupport version!"},
        {"<boneKit frameRate=\"24\" name=\"s\"", "Nonsupport version!"},
        {"<boneKit version=\"2.4\" name=\"s\"", "Nonsupport version!"},
        {"<boneKit version=\"2.3\" frameRate=\"0\" name=\"s\"", "Invalid frameRate"},
        {"<boneKit version=\"2.3\" frameRate=\"-1\" name=\"s\"", "Invalid frameRate"},
        {"<boneKit version=\"2.3\" name=\"s\"", "Invalid frameRate"},
        {"<boneKit version=\"2.3\" frameRate=\"fast\" name=\"s\"", "Invalid frameRate"},
        {"<boneKit version=\"2.3\" frameRate=\"24\"", "Missing skeleton name"},
        // The root's element name is not compared.
        {"<other version=\"2.3\" frameRate=\"24\" name=\"\"", ""},
    };
    for (const Case& c : cases)
    {
        // Cuts out the element name so that the end tag matches. For "<other version..." the space
        // is at index 6, so five characters from index 1 give "other".
        const std::string element = c.root.substr(1, c.root.find(' ') - 1);
        const std::string document = c.root + "><armature name=\"a\"/></" + element + ">";
        EXPECT_EQ(c.refusal, refusal([&] { parseSkeleton(document); })) << c.root;
    }

    struct AtlasCase
    {
        // A complete document this time, because these elements close themselves.
        std::string root;
        std::string refusal;
    };
    const std::vector<AtlasCase> atlasCases = {
        {"<TextureAtlas name=\"t\" imagePath=\"t.png\"/>", ""},
        {"<TextureAtlas imagePath=\"t.png\"/>", "Missing texture atlas name"},
        {"<TextureAtlas name=\"t\"/>", "Missing texture atlas imagePath"},
    };
    for (const AtlasCase& c : atlasCases)
    {
        EXPECT_EQ(c.refusal, refusal([&] { parseAtlas(c.root); })) << c.root;
    }
}

TEST(XMLDataParserTest, FrameAttributesReadAsNumbersWithUnits)
{
    struct Case
    {
        std::string frame;
        // Picks the field under test and converts it to float, so that flags, integers and floats
        // fit in one table.
        std::function<float(const TransformFrame*)> field;
        float expected;
    };
    const auto visible = [](const TransformFrame* f) { return f->visible ? 1.0f : 0.0f; };
    // Only hide="1" hides a frame. Integers drop the fraction towards zero (1.9 gives 1, -1.9
    // gives -1), clamp at the int limits and turn nan into 0. A missing scale reads 0 when the
    // transform element exists, but stays 1 when the element is absent. Colour multipliers are
    // percentages, so 50 gives 0.5, while offsets are taken as they are. With two colorTransform
    // elements the first one counts: 120 gives 1.2, and the 10 is ignored.
    const std::vector<Case> cases = {
        {"<frame hide=\"1\"/>", visible, 0},
        {"<frame hide=\"2\"/>", visible, 1},
        {"<frame/>", visible, 1},
        {"<frame tweenRotate=\"1.9\"/>", [](const TransformFrame* f) { return float(f->tweenRotate); }, 1},
        {"<frame tweenRotate=\"-1.9\"/>", [](const TransformFrame* f) { return float(f->tweenRotate); }, -1},
        {"<frame tweenRotate=\"1e30\"/>", [](const TransformFrame* f) { return float(f->tweenRotate); }, float(INT_MAX)},
        {"<frame displayIndex=\"-1\"/>", [](const TransformFrame* f) { return float(f->displayIndex); }, -1},
        {"<frame displayIndex=\"nan\"/>", [](const TransformFrame* f) { return float(f->displayIndex); }, 0},
        {"<frame/>", [](const TransformFrame* f) { return f->tweenEasing; }, 0},
        {"<frame tweenEasing=\"0.5\"/>", [](const TransformFrame* f) { return f->tweenEasing; }, 0.5f},
        {"<frame z=\"3\"/>", [](const TransformFrame* f) { return f->zOrder; }, 3},
        {"<frame><transform skX=\"90\"/></frame>", [](const TransformFrame* f) { return f->global.skewX; },
         1.5707964f},
        {"<frame><transform x=\"1\" y=\"2\"/></frame>", [](const TransformFrame* f) { return f->global.scaleX; }, 0},
        {"<frame/>", [](const TransformFrame* f) { return f->global.scaleY; }, 1},
        {"<frame><colorTransform aM=\"50\"/></frame>",
         [](const TransformFrame* f) { return f->color->alphaMultiplier; }, 0.5f},
        {"<frame><colorTransform aO=\"50\"/></frame>", [](const TransformFrame* f) { return f->color->alphaOffset; },
         50},
        {"<frame><colorTransform rM=\"120\"/><colorTransform rM=\"10\"/></frame>",
         [](const TransformFrame* f) { return f->color->redMultiplier; }, 1.2f},
    };
    for (const Case& c : cases)
    {
        // Each case is the only frame of its timeline. The table reads the global transform
        // because the relative one is measured from this very frame.
        auto skeleton = parseSkeleton(timelineDocument(c.frame));
        AnimationData* animation = skeleton->armatureDataList[0]->animationDataList[0];
        EXPECT_FLOAT_EQ(c.expected, c.field(transformFrame(animation, "b", 0))) << c.frame;
    }

    // Kept out of the table because a float comparison with NaN can't succeed. Unlike
    // displayIndex, the easing keeps NaN as a value.
    auto nan = parseSkeleton(timelineDocument("<frame tweenEasing=\"NaN\"/>"));
    EXPECT_TRUE(std::isnan(transformFrame(nan->armatureDataList[0]->animationDataList[0], "b", 0)->tweenEasing));
}

TEST(XMLDataParserTest, FramesTileTheTimelineAndTheLastIsStretched)
{
    // Each 12 frames make 0.5 seconds, so the frames start at 0, 0.5 and 1.0. The timeline lasts 2
    // seconds, so the last frame is given the remaining 1.0 in place of its own 0.5.
    auto skeleton = parseSkeleton(
        timelineDocument("<frame duration=\"12\"/><frame duration=\"12\"/><frame duration=\"12\"/>"));
    TransformTimeline* timeline = skeleton->armatureDataList[0]->animationDataList[0]->getTimeline("b");
    ASSERT_EQ(3u, timeline->frameList.size());
    const float positions[] = {0, 0.5f, 1.0f};
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_FLOAT_EQ(positions[i], timeline->frameList[i]->position) << i;
    }
    EXPECT_FLOAT_EQ(0.5f, timeline->frameList[1]->duration);
    EXPECT_FLOAT_EQ(1.0f, timeline->frameList[2]->duration);

    // Frames that overrun the timeline leave the last one a negative duration.
    auto overrun = parseSkeleton(timelineDocument("<frame duration=\"60\"/><frame duration=\"12\"/>"));
    // 60 frames are 2.5 seconds, so the second frame starts after the 2 second end and gets 2 -
    // 2.5 = -0.5. Code that divides by a frame's duration or loops over it has to allow for this.
    EXPECT_FLOAT_EQ(-0.5f,
                    overrun->armatureDataList[0]->animationDataList[0]->getTimeline("b")->frameList[1]->duration);
}

TEST(XMLDataParserTest, AnimationAttributes)
{
    // Three clips: one with no attributes for the defaults, one with attributes set, and one that
    // names the same timeline twice.
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"b\"/>"
        "<animation name=\"plain\"/>"
        "<animation name=\"set\" loop=\"3\" fadeInTime=\"nan\" duration=\"12\" scale=\"2\" tweenEasing=\"-1\"/>"
        "<animation name=\"twice\" duration=\"24\">"
        " <timeline name=\"b\"><frame><transform x=\"1\"/></frame></timeline>"
        " <timeline name=\"b\"><frame><transform x=\"2\"/></frame><frame/></timeline>"
        "</animation>"));
    const std::vector<AnimationData*>& animations = skeleton->armatureDataList[0]->animationDataList;
    ASSERT_EQ(3u, animations.size());
    // The default differs from that of a frame, where a missing tweenEasing reads 0.
    EXPECT_TRUE(std::isnan(animations[0]->tweenEasing)) << "no override without the attribute";
    EXPECT_FLOAT_EQ(0, animations[0]->scale);
    EXPECT_EQ(3, animations[1]->loop);
    // The text "nan" falls back to 0 here instead of being kept as it is for the easing.
    EXPECT_FLOAT_EQ(0, animations[1]->fadeInTime);
    // 12 frames at 24 per second.
    EXPECT_FLOAT_EQ(0.5f, animations[1]->duration);
    EXPECT_FLOAT_EQ(2, animations[1]->scale);
    EXPECT_FLOAT_EQ(-1, animations[1]->tweenEasing);
    // Both timeline elements name bone "b", so only one entry may remain.
    ASSERT_EQ(1u, animations[2]->timelines.size());
    TransformTimeline* timeline = animations[2]->getTimeline("b");
    ASSERT_EQ(2u, timeline->frameList.size()) << "the second timeline of a name wins";
    // The origin comes from the first frame of the surviving timeline, whose x is 2. The replaced
    // timeline would have left 1.
    EXPECT_FLOAT_EQ(2, timeline->originTransform.x);
}

TEST(XMLDataParserTest, BoneAttributes)
{
    struct Case
    {
        std::string attributes;
        bool fixedRotation;
        int scaleMode;
    };
    // An empty value, "0", "false" and "no" read as false, and the match is case-sensitive, so
    // "False" counts as true. A missing scaleMode defaults to 1, but one that is present and not a
    // number reads 0, and one too large for an int is clamped to INT_MAX.
    const std::vector<Case> cases = {
        {"", false, 1},
        {"fixedRotation=\"0\"", false, 1},
        {"fixedRotation=\"false\"", false, 1},
        {"fixedRotation=\"no\"", false, 1},
        {"fixedRotation=\"\"", false, 1},
        {"fixedRotation=\"1\"", true, 1},
        {"fixedRotation=\"true\"", true, 1},
        {"fixedRotation=\"yes\"", true, 1},
        {"fixedRotation=\"False\"", true, 1},
        {"scaleMode=\"2\"", false, 2},
        {"scaleMode=\"wide\"", false, 0},
        {"scaleMode=\"99999999999\"", false, INT_MAX},
    };
    for (const Case& c : cases)
    {
        auto skeleton = parseSkeleton(armatureDocument("<bone name=\"b\" " + c.attributes + "/>"));
        const BoneData* bone = skeleton->armatureDataList[0]->boneDataList[0];
        EXPECT_EQ(c.fixedRotation, bone->fixedRotation) << c.attributes;
        EXPECT_EQ(c.scaleMode, bone->scaleMode) << c.attributes;
        EXPECT_FLOAT_EQ(1, bone->global.scaleX) << "no transform element keeps scale 1";
    }
}

TEST(XMLDataParserTest, DisplaysAndSubTextures)
{
    // Two slots use the same display name with different pivots. Each display must keep its own
    // pivot, 3 and 5, while the skeleton records the shared name once with a pivot of 0.
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"b\"/><skin name=\"k\">"
        "<slot name=\"s1\" parent=\"b\" blendMode=\"add\"><display name=\"d\" type=\"image\"><transform pX=\"3\"/></display></slot>"
        "<slot name=\"s2\" parent=\"b\"><display name=\"d\" type=\"sprite\"><transform pX=\"5\"/></display></slot>"
        "</skin>"));
    const SkinData* skin = skeleton->armatureDataList[0]->getSkinData("k");
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ("add", skin->slotDataList[0]->blendMode);
    EXPECT_FLOAT_EQ(3, skin->slotDataList[0]->displayDataList[0]->pivot.x);
    EXPECT_FLOAT_EQ(5, skin->slotDataList[1]->displayDataList[0]->pivot.x);
    EXPECT_EQ("sprite", skin->slotDataList[1]->displayDataList[0]->type) << "stored unchecked";
    // The size is checked before the lookup below, since indexing could add an entry.
    ASSERT_EQ(1u, skeleton->subTexturePivots.size());
    EXPECT_FLOAT_EQ(0, skeleton->subTexturePivots["d"].x);

    const std::string atlas =
        "<TextureAtlas name=\"t\" imagePath=\"t.png\"><SubTexture name=\"r\" x=\"5\" y=\"-5\" width=\"7\" height=\"2\"/>"
        "<SubTexture name=\"q\" x=\"1\"/><SubTexture name=\"q\" x=\"9\"/></TextureAtlas>";
    // Every rectangle value is divided by the scale and cut towards zero: 5 / 2 gives 2, -5 / 2
    // gives -2 rather than -3, and 7 / 2 gives 3.
    auto half = parseAtlas(atlas, 2);
    EXPECT_EQ(2, half->rects["r"].x);
    EXPECT_EQ(-2, half->rects["r"].y);
    EXPECT_EQ(3, half->rects["r"].width);
    EXPECT_EQ(1, half->rects["r"].height);
    auto whole = parseAtlas(atlas, 1);
    EXPECT_EQ(5, whole->rects["r"].x);
    EXPECT_EQ(9, whole->rects["q"].x) << "a later sub-texture of a name replaces the earlier";
    // A scale of 0 is not refused. 5 / 0 becomes infinite in floating point and is then clamped to
    // the int limit.
    auto zero = parseAtlas(atlas, 0);
    EXPECT_EQ(INT_MAX, zero->rects["r"].x) << "a division by 0 saturates";
}

TEST(XMLDataParserTest, MissingNamesReadEmpty)
{
    // The name is left out at every level below the root. Unlike the name of the skeleton itself,
    // these may be missing and read as empty text.
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone/><skin><slot><display/></slot></skin><animation><timeline><frame/></timeline></animation>"));
    const ArmatureData* armature = skeleton->armatureDataList[0];
    EXPECT_EQ("", armature->boneDataList[0]->name);
    const SlotData* slot = armature->skinDataList[0]->slotDataList[0];
    EXPECT_EQ("", slot->name);
    EXPECT_EQ("", slot->parent);
    EXPECT_EQ("", slot->displayDataList[0]->type);
    EXPECT_EQ("", armature->animationDataList[0]->name);
    // The unnamed timeline pairs with the unnamed bone, so a lookup by the empty name finds it.
    EXPECT_NE(nullptr, armature->animationDataList[0]->getTimeline(""));

    // An empty imagePath is accepted, because only a missing attribute is refused.
    auto atlas = parseAtlas("<TextureAtlas name=\"t\" imagePath=\"\"><SubTexture/></TextureAtlas>");
    EXPECT_EQ(1u, atlas->rects.count(""));
}

TEST(XMLDataParserTest, ParentCycleLoadsWithItsBonesAsRoots)
{
    // Must be in place before the parse, because the message about the cycle is printed while the
    // document loads.
    lantern::test::StdoutCapture capture;
    // Bones "a" and "b" are each other's parent and "self" is its own. Bone "c" hangs below "a"
    // without being part of a cycle, and it is listed first so that the sort has to move it.
    auto skeleton = parseSkeleton(armatureDocument(
        "<bone name=\"c\" parent=\"a\"/><bone name=\"a\" parent=\"b\"><transform x=\"4\" scX=\"1\" scY=\"1\"/></bone>"
        "<bone name=\"b\" parent=\"a\"><transform x=\"1\" scX=\"1\" scY=\"1\"/></bone><bone name=\"self\" parent=\"self\"/>"
        "<animation name=\"m\" duration=\"24\"><timeline name=\"c\"><frame/></timeline></animation>"));
    const std::vector<std::string> lines = capture.lines();
    const std::vector<BoneData*>& bones = skeleton->armatureDataList[0]->boneDataList;
    ASSERT_EQ(4u, bones.size());
    EXPECT_EQ("c", bones[3]->name) << "the bone under the cycle comes after its roots";
    // The three bones in cycles lose their parent. Their order among themselves is left open, so
    // the loop checks them without naming a position.
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_EQ("", bones[i]->parent) << bones[i]->name;
    }
    // With its parent cleared, "a" keeps its own x of 4. Taking it relative to "b" would have
    // given 4 - 1 = 3.
    EXPECT_FLOAT_EQ(4, skeleton->armatureDataList[0]->getBoneData("a")->transform.x);
    // The armature holds two separate cycles, yet only one line is printed.
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("cycle")) << lines[0];
}

TEST(XMLDataParserTest, DamagedDocumentsLoadOrAreRefused)
{
    // Covers durations that are not finite, negative or huge, easings and rotations out of range,
    // a bone that is its own parent, a parent scaled to 0, whose transform can't be inverted, and
    // elements nested where they don't belong.
    const std::vector<std::string> documents = {
        timelineDocument("<frame duration=\"nan\"/><frame duration=\"inf\"/>"),
        timelineDocument("<frame duration=\"-24\"/><frame duration=\"1e300\"><transform skX=\"1e300\" scX=\"-inf\"/></frame>"),
        timelineDocument("<frame tweenEasing=\"1e40\" tweenRotate=\"-1e40\"/><frame/>"),
        armatureDocument("<bone name=\"b\" parent=\"b\"/><animation duration=\"24\"><timeline name=\"b\"><frame/><frame/></timeline></animation>"),
        armatureDocument("<bone name=\"p\"><transform scX=\"0\" scY=\"0\"/></bone><bone name=\"c\" parent=\"p\"/>"
                         "<animation duration=\"24\"><timeline name=\"p\"><frame><transform/></frame></timeline>"
                         "<timeline name=\"c\"><frame/></timeline></animation>"),
        "<boneKit version=\"2.3\" frameRate=\"24\" name=\"s\"><armature><bone><bone/></bone><frame/><timeline/></armature></boneKit>",
    };
    for (const std::string& document : documents)
    {
        // Only the absence of an exception is checked, not the values that come out.
        EXPECT_NO_THROW(parseSkeleton(document)) << document;
    }

    // Every prefix of the fixtures that still parses as XML loads or is refused cleanly.
    const std::string texts[] = {boneKit::test::heroSkeletonText(), boneKit::test::heroAtlasText()};
    for (const std::string& text : texts)
    {
        // The bound is inclusive, so the complete text is tried as well as the empty one.
        for (size_t length = 0; length <= text.size(); length++)
        {
            tinyxml2::XMLDocument document;
            // The length is passed because a prefix has no terminator of its own. A prefix can
            // also parse without holding any element, and then there is no root to hand to the
            // reader.
            if (document.Parse(text.c_str(), length) != tinyxml2::XML_SUCCESS || !document.RootElement())
            {
                continue;
            }
            XMLDataParser parser;
            try
            {
                // Both readers are given every root, so each also meets a document of the other
                // kind. The caller owns the returned object, and deleting it at once runs its
                // cleanup too.
                delete parser.parseSkeletonData(document.RootElement());
            }
            catch (const std::invalid_argument&)
            {
            }
            // A separate try block, so that a refusal by the skeleton reader doesn't skip the
            // atlas reader.
            try
            {
                delete parser.parseTextureAtlasData(document.RootElement(), 1);
            }
            catch (const std::invalid_argument&)
            {
            }
        }
    }
}
