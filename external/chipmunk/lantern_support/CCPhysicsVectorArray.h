#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSVECTORARRAY_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSVECTORARRAY_H

#include <chipmunk/chipmunk.h>
#include <lua.hpp>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCPointArray;

/** A vertex array for the polygon operations, from an engine point array or from a flat Lua
 *  table {x1, y1, x2, y2, ...}. Empty (count 0, no data) when the input was refused. */
class CCPhysicsVectorArray : public CCObject
{
public:
    CCPhysicsVectorArray() = default;
    ~CCPhysicsVectorArray() override;

    /** Null when the point array is null or empty (an engine assertion reports it). */
    static CCPhysicsVectorArray* createFromCCPointArray(CCPointArray* points);
    bool initWithCCPointArray(CCPointArray* points);

    /** The table at the stack index of L (of the default Lua engine's state when L is null);
     *  the array is returned, empty, also when the table is refused. */
    static CCPhysicsVectorArray* createFromLuaTable(int index, lua_State* L = nullptr);
    /** False, leaving the array empty, for a value that is not a table and for a table without
     *  entries from key 1 up to the first nil. A table that is not a flat list of numbers (an
     *  entry that is no number or numeric string, or an odd count) fails an engine assertion
     *  that says so. Numbers are rounded to float. The stack is left as it was. */
    bool initWithLuaTable(int index, lua_State* L = nullptr);

    unsigned int count() const { return m_count; }
    cpVect* data() const { return m_data; }

private:
    CCPhysicsVectorArray(const CCPhysicsVectorArray&) = delete;
    CCPhysicsVectorArray& operator=(const CCPhysicsVectorArray&) = delete;

    cpVect* m_data = nullptr;
    unsigned int m_count = 0;
};

NS_CC_END

#endif
