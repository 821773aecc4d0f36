/*
 * Follows contour points into a CCContourData and the contour into a CCTextureData. Each container
 * ends up as the owner of what it was given, so releasing the texture at the end frees the whole
 * chain.
 */
#include <gtest/gtest.h>

#include "extensions/Studio/Armature/datas/CCContourVertex2.h"
#include "extensions/Studio/Armature/datas/CCTextureData.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

TEST(CCContourDataTest, VerticesAreCopiedFromThePointsAndOwnedByTheList)
{
    CCTextureData* texture = new CCTextureData();
    ASSERT_TRUE(texture->init());
    EXPECT_EQ(texture->pivotX, 0.5f);
    EXPECT_EQ(texture->pivotY, 0.5f);
    EXPECT_EQ(texture->width, 0);
    EXPECT_EQ(texture->height, 0);

    CCContourData* contour = new CCContourData();
    ASSERT_TRUE(contour->init());
    CCPoint points[3] = {CCPoint(0, 0), CCPoint(4, 0), CCPoint(2, 3)};
    for (CCPoint& p : points)
    {
        contour->addVertex(&p);
    }
    // Changing the point after it was added shows that the vertex holds its own copy: the third
    // one must still read (2, 3).
    points[2].y = 99;
    texture->addContourData(contour);
    // The texture's list keeps the contour alive from here on.
    contour->release();

    ASSERT_EQ(texture->contourDataList.count(), 1u);
    ASSERT_EQ(contour->vertexList.count(), 3u);
    const float expected[3][2] = {{0, 0}, {4, 0}, {2, 3}};  // the points as they were added
    for (unsigned int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        CCContourVertex2* v = static_cast<CCContourVertex2*>(contour->vertexList.objectAtIndex(i));
        EXPECT_EQ(v->x, expected[i][0]);
        EXPECT_EQ(v->y, expected[i][1]);
        // A count of 1 means the list is the sole owner of the vertex, so it dies with the
        // contour.
        EXPECT_EQ(v->retainCount(), 1u);  // no autorelease pool involved
        EXPECT_EQ(v->pendingAutoreleaseCount(), 0u);
    }
    texture->release();
}

}  // namespace
