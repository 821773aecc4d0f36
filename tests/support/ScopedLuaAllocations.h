#ifndef LANTERN_TESTS_SUPPORT_SCOPEDLUAALLOCATIONS_H
#define LANTERN_TESTS_SUPPORT_SCOPEDLUAALLOCATIONS_H

#include <cstddef>

#include <lua.hpp>

namespace lantern {

class CCLuaStack;

namespace test {

/**
 * Watches the allocations of a Lua stack's state while alive: each one made outside a protected
 * call of the stack (where a failed allocation ends the process) fails the running test, and
 * while failing is set every allocation that grows the state fails, as when memory has run out.
 */
class ScopedLuaAllocations
{
public:
    explicit ScopedLuaAllocations(CCLuaStack* stack);
    ~ScopedLuaAllocations();
    ScopedLuaAllocations(const ScopedLuaAllocations&) = delete;
    ScopedLuaAllocations& operator=(const ScopedLuaAllocations&) = delete;

    void setFailing(bool failing) { m_failing = failing; }

private:
    static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize);
    static void onUnprotected(CCLuaStack* stack);

    CCLuaStack* m_stack;  // weak: the test's stack outlives the scope
    lua_Alloc m_inner = nullptr;
    void* m_innerData = nullptr;
    bool m_failing = false;
};

}  // namespace test
}  // namespace lantern

#endif
