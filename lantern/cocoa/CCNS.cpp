/*
 * Turns brace-delimited text into points, sizes and rectangles. Points and sizes are one pair
 * each; a rectangle is cut into two pairs, which go through the same pair reader. Text that fails
 * a check gives the zero constant, never a partly filled result.
 */
#include "cocoa/CCNS.h"

#include <string>
#include <vector>

#include "cocoa/CCString.h"

NS_CC_BEGIN

namespace {
// Reads "{a,b}": the two fields between the first "{" and the first "}" of the text.
bool splitWithForm(const std::string& content, float& first, float& second)
{
    if (content.empty())
    {
        return false;
    }
    const size_t open = content.find('{');
    const size_t close = content.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
    {
        return false;
    }
    const std::string inner = content.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string::npos || inner.find('}') != std::string::npos)
    {
        return false;
    }
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = inner.find(',', start);
        // Empty fields are kept, so "1," yields "1" and "" and is refused below, as is "1,2,3"
        // with its three fields.
        fields.push_back(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
        {
            break;
        }
        start = comma + 1;
    }
    if (fields.size() != 2 || fields[0].empty() || fields[1].empty())
    {
        return false;
    }
    first = static_cast<float>(ccParseDecimal(fields[0].c_str()));
    second = static_cast<float>(ccParseDecimal(fields[1].c_str()));
    return true;
}
}  // namespace

CCRect CCRectFromString(const char* pszContent)
{
    if (!pszContent)
    {
        return CCRectZero;
    }
    const std::string content = pszContent;
    const size_t left = content.find('{');
    size_t right = content.find('}');
    // Moves from the first closing brace to the third, which closes the whole rectangle. In
    // "{{1,2},{3,4}}" right goes from 5 to 11 to 12, leaving "{1,2},{3,4}" as the inner text.
    for (int i = 0; i < 2 && right != std::string::npos; ++i)
    {
        right = content.find('}', right + 1);
    }
    if (left == std::string::npos || right == std::string::npos || right < left)
    {
        return CCRectZero;
    }
    const std::string inner = content.substr(left + 1, right - left - 1);
    const size_t pointEnd = inner.find('}');
    if (pointEnd == std::string::npos)
    {
        return CCRectZero;
    }
    // Searching from the point's closing brace skips the comma inside the point: here that is
    // index 5, splitting the text into "{1,2}" and "{3,4}".
    const size_t comma = inner.find(',', pointEnd);
    if (comma == std::string::npos)
    {
        return CCRectZero;
    }
    float x = 0, y = 0, w = 0, h = 0;
    if (!splitWithForm(inner.substr(0, comma), x, y) || !splitWithForm(inner.substr(comma + 1), w, h))
    {
        return CCRectZero;
    }
    return CCRect(x, y, w, h);
}

CCPoint CCPointFromString(const char* pszContent)
{
    float x = 0, y = 0;
    // Null is tested first because a std::string must not be built from it.
    if (!pszContent || !splitWithForm(pszContent, x, y))
    {
        return CCPointZero;
    }
    return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* pszContent)
{
    float w = 0, h = 0;
    if (!pszContent || !splitWithForm(pszContent, w, h))
    {
        return CCSizeZero;
    }
    return CCSize(w, h);
}

NS_CC_END
