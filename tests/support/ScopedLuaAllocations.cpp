/*
 * Puts its own allocator in front of a Lua state's for the life of an object, so a test can make
 * growth fail on demand; reports from the stack's own check become failures of the running test.
 */
#include "support/ScopedLuaAllocations.h"

#include <gtest/gtest.h>

#include "scripting/lua/lantern_support/CCLuaStack.h"

namespace lantern {
namespace test {

ScopedLuaAllocations::ScopedLuaAllocations(CCLuaStack* stack) : m_stack(stack)
{
    m_stack->checkAllocations(onUnprotected);
    m_inner = lua_getallocf(m_stack->getLuaState(), &m_innerData);
    lua_setallocf(m_stack->getLuaState(), allocate, this);
}

ScopedLuaAllocations::~ScopedLuaAllocations()
{
    lua_setallocf(m_stack->getLuaState(), m_inner, m_innerData);
    m_stack->checkAllocations(nullptr);
}

void* ScopedLuaAllocations::allocate(void* ud, void* ptr, size_t osize, size_t nsize)
{
    ScopedLuaAllocations* self = static_cast<ScopedLuaAllocations*>(ud);
    // Frees and shrinks still go through, as Lua takes it for granted that they cannot fail.
    if (self->m_failing && nsize > osize)
        return nullptr;
    return self->m_inner(self->m_innerData, ptr, osize, nsize);
}

void ScopedLuaAllocations::onUnprotected(CCLuaStack*)
{
    ADD_FAILURE() << "the engine allocated in the Lua state outside a protected call";
}

}  // namespace test
}  // namespace lantern
