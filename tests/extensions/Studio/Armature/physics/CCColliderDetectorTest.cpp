/*
 * Checks that a collider detector turns contours into bodies whose calculated vertices follow a
 * transform while the source contour stays as it was. The first tests drive a detector directly
 * with hand-made contours; the last one goes through a whole armature, where the shown display
 * decides which bodies the bone reports. Outlines are compared as plain lists of points, in vertex
 * order.
 */
#include "extensions/Studio/Armature/physics/CCColliderDetector.h"

#include "../ArmatureNodeFixture.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/datas/CCContourVertex2.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::ArmatureNodeFixture;

namespace {

// Builds an autoreleased contour, so a caller that needs it for long must retain it or hand it to
// an owner that does.
CCContourData* contour(const std::vector<CCPoint>& points)
{
    CCContourData* data = new CCContourData();
    data->init();
    for (CCPoint p : points)
        data->addVertex(&p);
    data->autorelease();
    return data;
}

typedef std::vector<std::pair<float, float>> Points;

// Copies the body's transformed vertices out in list order, so a later update does not change a
// result already taken.
Points calculated(ColliderBody* body)
{
    Points out;
    CCArray* list = body->getCalculatedVertexList();
    for (unsigned int i = 0; i < list->count(); i++)
    {
        CCContourVertex2* v = static_cast<CCContourVertex2*>(list->objectAtIndex(i));
        out.push_back({v->x, v->y});
    }
    return out;
}

class ColliderDetectorTest : public ArmatureNodeFixture
{
};

TEST_F(ColliderDetectorTest, OutlinesMoveOnlyWhileActive)
{
    CCColliderDetector* detector = CCColliderDetector::create();
    ASSERT_NE(detector, nullptr);
    CCContourData* square = contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    detector->addContourData(square);
    ColliderBody* body = static_cast<ColliderBody*>(detector->getColliderBodyList()->objectAtIndex(0));
    // A new body already has one calculated vertex per contour point, all at the origin until an
    // active update.
    EXPECT_EQ(calculated(body), Points(4, {0.0f, 0.0f}));

    // A pure translation by (10, 20): the corner (2, 2) should land on (12, 22).
    CCAffineTransform shift = CCAffineTransformMake(1, 0, 0, 1, 10, 20);
    detector->updateTransform(shift);
    EXPECT_EQ(calculated(body), Points(4, {0.0f, 0.0f}));

    detector->setActive(true);
    detector->updateTransform(shift);
    const Points moved = {{10, 20}, {12, 20}, {12, 22}, {10, 22}};
    EXPECT_EQ(calculated(body), moved);
    // The contour itself is never changed.
    EXPECT_FLOAT_EQ(static_cast<CCContourVertex2*>(square->vertexList.objectAtIndex(1))->x, 2);
}

TEST_F(ColliderDetectorTest, ContourListsStopAtTheFirstGap)
{
    CCColliderDetector* detector = CCColliderDetector::create();
    CCArray* list = CCArray::create();
    list->addObject(contour({{0, 0}, {1, 0}, {1, 1}}));
    list->addObject(CCNode::create());
    list->addObject(contour({{0, 0}, {1, 0}, {1, 1}}));
    detector->addContourDataList(list);
    // The node in second place is no contour and ends the walk, so the valid contour behind it
    // adds no body.
    EXPECT_EQ(detector->getColliderBodyList()->count(), 1u);
    detector->addContourDataList(nullptr);
    detector->addContourDataList(CCArray::create());
    EXPECT_EQ(detector->getColliderBodyList()->count(), 1u);
}

// A script may keep a detector past the bone it was made for.
TEST_F(ColliderDetectorTest, ADetectorKeptPastItsBoneReadsNoBone)
{
    CCBone* bone = new CCBone();
    bone->init("b");
    CCColliderDetector* detector = CCColliderDetector::create(bone);
    detector->retain();
    EXPECT_EQ(bone, detector->getBone());
    // Drops the test's own reference, which ends the bone while the retained detector lives on.
    bone->release();
    EXPECT_EQ(nullptr, detector->getBone());
    detector->release();
}

TEST_F(ColliderDetectorTest, TheShownSpriteCarriesItsTexturesContours)
{
    addFrame("body.png", solidTexture(4, 4, 0xFFFFFFFF));
    addFrame("plain.png", solidTexture(4, 4, 0xFFFFFFFF));
    CCTextureData* texture = new CCTextureData();
    texture->init();
    // The texture data is called "body" while the frame is "body.png": the contours are found by
    // the name without its extension.
    texture->name = "body";
    texture->pivotX = 0;
    texture->pivotY = 0;
    texture->addContourData(contour({{0, 0}, {4, 0}, {4, 4}}));
    manager()->addTextureData("body", texture);
    texture->release();

    registerArmature("hero", {{"root", "", 30, 5, {"body.png", "plain.png"}}}, 1.0f);
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    CCBone* root = armature->getBone("root");
    CCArray* bodies = root->getColliderBodyList();
    ASSERT_NE(bodies, nullptr);
    ASSERT_EQ(bodies->count(), 1u);
    // Each contour point is moved by the bone's position: (4, 4) + (30, 5) = (34, 9).
    const Points placed = {{30, 5}, {34, 5}, {34, 9}};
    EXPECT_EQ(calculated(static_cast<ColliderBody*>(bodies->objectAtIndex(0))), placed);
    armature->drawContour();

    root->changeDisplayWithIndex(1, false);
    // "plain.png" has no texture data, so the bone reports null here, not an empty list.
    EXPECT_EQ(root->getColliderBodyList(), nullptr);
}

}  // namespace
