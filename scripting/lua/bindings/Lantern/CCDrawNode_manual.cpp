/*
 * Tests the vertices and their count against what the script really passed before the engine reads
 * that many points from a bare pointer.
 */
#include "scripting/lua/bindings/Lantern/CCDrawNode_manual.h"

#include <string>

#include "draw_nodes/CCDrawNode.h"
#include "scripting/lua/bindings/Lantern/CCPointArray_manual.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;

void luab_Lantern_CCDrawNode_drawPolygon(lua_State* L, CCDrawNode* node, CCPoint* vertices, unsigned int count,
                                         const ccColor4F& fillColor, float borderWidth, const ccColor4F& borderColor)
{
    if (!vertices)
        luab_error(L, "no vertices in function 'drawPolygon'", nullptr);
    if (count < 2)
        luab_error(L, "a polygon needs at least 2 points in function 'drawPolygon'", nullptr);
    // The pointer carries no length, so the number of points is looked up from the Lua value
    // itself.
    const unsigned int held = luab_Lantern_pointsAt(L, 2);
    // With 5 points held, a count of 5 is drawn and a count of 6 raises "count 6 exceeds the 5
    // points given in function 'drawPolygon'".
    if (count > held)
    {
        const std::string message = "count " + std::to_string(count) + " exceeds the " + std::to_string(held) +
                                    " points given in function 'drawPolygon'";
        luab_error(L, message.c_str(), nullptr);
    }
    node->drawPolygon(vertices, count, fillColor, borderWidth, borderColor);
}
