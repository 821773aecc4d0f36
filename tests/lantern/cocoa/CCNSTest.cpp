/*
 * Runs tables of brace text through the parsers for points, sizes and rects. Text in the wrong
 * shape, like a null pointer, gives zeros and not an error, so a caller can't tell bad input from
 * a real zero value.
 */
#include <gtest/gtest.h>

#include "cocoa/CCNS.h"

using namespace lantern;

TEST(BraceTextTest, PointsAndSizes)
{
    struct Case { const char* text; float x, y; };
    // Text around the braces and spaces inside them are accepted. A missing or extra number,
    // nested braces or an unclosed brace zero both values, even where one of them could be read:
    // "{3,}" gives 0, not 3.
    const Case cases[] = {
        {"{3,4}", 3, 4},
        {"{ 3 , 4 }", 3, 4},
        {"at {3,4} here", 3, 4},
        {"{-1.5,2e1}", -1.5f, 20},
        {"{a,b}", 0, 0},  // parses, reads as zeros
        {"{nan,-inf}", 0, 0},
        {"{3,4,5}", 0, 0},
        {"{3,}", 0, 0},
        {"{,4}", 0, 0},
        {"3,4", 0, 0},
        {"{{3,4}}", 0, 0},
        {"{3,4", 0, 0},
        {"}3,4{", 0, 0},
        {"{}", 0, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        CCPoint p = CCPointFromString(c.text);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        CCSize s = CCSizeFromString(c.text);
        EXPECT_EQ(s.width, c.x);
        EXPECT_EQ(s.height, c.y);
    }
}

TEST(BraceTextTest, Rects)
{
    struct Case { const char* text; CCRect want; };
    // The rect ends at the third closing brace, so what follows it is ignored, even another brace.
    const Case cases[] = {
        {"{{1,2},{3,4}}", CCRect(1, 2, 3, 4)},
        {"{{1, 2}, {3, 4}}", CCRect(1, 2, 3, 4)},
        {"{{1,2},{3,4}} trailing}", CCRect(1, 2, 3, 4)},
        {"{{-0.5,2},{300,4.25}}", CCRect(-0.5f, 2, 300, 4.25f)},
        {"{{1,2},{3,4}", CCRectZero},  // only two closing braces
        {"{1,2,3,4}", CCRectZero},
        {"{{1,2}{3,4}}", CCRectZero},  // no comma between the pairs
        {"{{1,2},{3}}", CCRectZero},
        {"}}}{", CCRectZero},
        {"", CCRectZero},
        {nullptr, CCRectZero},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        CCRect r = CCRectFromString(c.text);
        EXPECT_EQ(r.origin.x, c.want.origin.x);
        EXPECT_EQ(r.origin.y, c.want.origin.y);
        EXPECT_EQ(r.size.width, c.want.size.width);
        EXPECT_EQ(r.size.height, c.want.size.height);
    }
}
