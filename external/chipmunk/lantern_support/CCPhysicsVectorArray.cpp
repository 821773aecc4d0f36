/*
 * Copies polygon vertices from a point array or a Lua table into one heap block of cpVect that the
 * object owns. Both init methods check their input, fill a new block and only then replace the old
 * one, so refused input leaves the earlier contents alone.
 */
#include "external/chipmunk/lantern_support/CCPhysicsVectorArray.h"

#include "cocoa/CCPointArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"

NS_CC_BEGIN

CCPhysicsVectorArray::~CCPhysicsVectorArray()
{
    delete[] m_data;
}

CCPhysicsVectorArray* CCPhysicsVectorArray::createFromCCPointArray(CCPointArray* points)
{
    return ccCreateIfInit<CCPhysicsVectorArray>(
        [points](CCPhysicsVectorArray* a) { return a->initWithCCPointArray(points); });
}

bool CCPhysicsVectorArray::initWithCCPointArray(CCPointArray* points)
{
    if (!points || points->count() == 0)
    {
        ccAssertFailed("CCPhysicsVectorArray::initWithCCPointArray() - can't convert empty array");
        return false;
    }
    const unsigned int n = points->count();
    cpVect* data = new cpVect[n];
    for (unsigned int i = 0; i < n; ++i)
    {
        const CCPoint p = points->get(i);
        data[i] = cpv(p.x, p.y);
    }
    delete[] m_data;
    m_data = data;
    m_count = n;
    return true;
}

CCPhysicsVectorArray* CCPhysicsVectorArray::createFromLuaTable(int index, lua_State* L)
{
    return ccCreateIfInit<CCPhysicsVectorArray>([&](CCPhysicsVectorArray* array) {
        // The result is ignored on purpose: a refused table still yields an object, with count 0,
        // which the world's polygon creation turns down for having fewer than three vertices.
        array->initWithLuaTable(index, L);
        return true;
    });
}

bool CCPhysicsVectorArray::initWithLuaTable(int index, lua_State* L)
{
    if (!L)
        L = CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState();
    if (!L || !lua_istable(L, index))
        return false;
    const int top = lua_gettop(L);
    // Made absolute, since the pushes below would shift a relative index: with three values on the
    // stack, -1 becomes 3. Pseudo-indices stay as they are.
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = top + index + 1;
    int entries = 0;
    for (;;)
    {
        // Raw reads bypass metamethods. Counting stops at the first nil, so {1, 2, 3, 4, nil, 6}
        // has 4 entries and gives two vertices.
        lua_rawgeti(L, index, entries + 1);
        const bool present = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!present)
            break;
        ++entries;
    }
    if (entries == 0 || entries % 2 != 0)
        return false;
    const unsigned int n = static_cast<unsigned int>(entries / 2);
    cpVect* data = new cpVect[n];
    for (unsigned int k = 0; k < n; ++k)
    {
        // Lua keys start at 1: vertex k = 1 reads keys 3 and 4. The y is pushed last, so it is at
        // -1 and x at -2.
        lua_rawgeti(L, index, static_cast<int>(2 * k + 1));
        lua_rawgeti(L, index, static_cast<int>(2 * k + 2));
        // lua_tonumber converts numeric strings and reads anything else as 0. The values go
        // through float storage: the optimiser may otherwise skip the rounding.
        volatile float x = static_cast<float>(lua_tonumber(L, -2));
        volatile float y = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 2);
        data[k] = cpv(x, y);
    }
    lua_settop(L, top);
    delete[] m_data;
    m_data = data;
    m_count = n;
    return true;
}

NS_CC_END
