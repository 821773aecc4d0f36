/*
 * Checks the table returned by CCLuaStackSnapshot, which maps the address of each reached object
 * to a text: a header line, then lines naming who refers to it and through what. Each script
 * builds a small object graph, takes the snapshot and looks entries up with the shared Lua
 * helpers. The graph must be complete before the snapshot call, since the texts are compared with
 * the addresses of objects that exist then.
 */
#include <gtest/gtest.h>

#include "../LuaStackFixture.h"

using lantern::test::LuaStackFixture;

namespace {

class CCLuaStackSnapshotTest : public LuaStackFixture
{
protected:
    // Lua helpers: entry(snap, v) is the text of v's entry, refs(text) its reference lines.
    std::string helpers() const
    {
        // Snapshot keys are userdata, not the objects themselves, so entry compares the address
        // part of tostring on both sides and scans every pair. The fourth argument of find turns
        // patterns off; without it the brackets in " : [2]" would be read as a character class.
        return R"lua(
            local function addr(v) return tostring(v):match(": (.*)$") end
            local function entry(snap, v)
                local want = addr(v)
                for k, text in pairs(snap) do
                    if addr(k) == want then return text end
                end
            end
            local function has(text, line) return text and text:find(line, 1, true) ~= nil end
        )lua";
    }
};

TEST_F(CCLuaStackSnapshotTest, ReferencesAndHeaders)
{
    expectLua(helpers() + R"lua(
        shared = {}
        holderA = {first = shared}
        holderB = {[2] = shared, [true] = {}}
        weak = setmetatable({value = {}}, {__mode = "v"})
        local fx = assert(loadstring(string.rep("\n", 11) .. "local up = shared return function() return up end", "=fx"))()
        keep = fx
        local snap = CCLuaStackSnapshot()

        local text = entry(snap, shared)
        assert(text:sub(1, 6) == "table\n", text)
        assert(has(text, addr(holderA) .. " : first\n"), text)
        assert(has(text, addr(holderB) .. " : [2]\n"), text)
        assert(has(entry(snap, holderB[true]), addr(holderB) .. " : [true]\n"))

        -- values of a weak-valued table are not reached through it
        local weakValue = entry(snap, weak.value)
        assert(weakValue == nil or not has(weakValue, addr(weak)), weakValue)
        assert(has(entry(snap, getmetatable(weak)), addr(weak) .. " : [metatable]\n"))

        -- a Lua function is headed by its source and the line it is defined at
        local f = entry(snap, fx)
        assert(f:sub(1, 6) == "fx:12\n", f)
        assert(has(f, addr(_G) .. " : keep\n"), f)
        assert(has(entry(snap, shared), addr(fx) .. " : up\n"), "upvalue name")

        -- the registry is the root; a native function without upvalues has no entry
        local roots = 0
        for _, text in pairs(snap) do
            if has(text, " : [registry]\n") then roots = roots + 1 end
        end
        assert(roots == 1, roots)
        assert(entry(snap, print) == nil)
        assert(entry(snap, string.format) == nil)
        for k in pairs(snap) do assert(type(k) == "userdata") end
        return 1)lua");
}

// Each of the 200000 tables is referenced by the one before it, so a walk that recursed natively
// for every link would need that many nested frames.
TEST_F(CCLuaStackSnapshotTest, DeepChainDoesNotExhaustTheNativeStack)
{
    expectLua(helpers() + R"lua(
        local head = {}
        local node = head
        for i = 1, 200000 do
            local child = {}
            node.next = child
            node = child
        end
        deep = head
        local snap = CCLuaStackSnapshot()
        assert(entry(snap, node), "the last link is reached")
        return 1)lua");
}

TEST_F(CCLuaStackSnapshotTest, ThreadLocalsAreNamedWithTheirFrame)
{
    // The coroutine has to be suspended in yield when the snapshot is taken: its local held is
    // live then and must appear by name under the thread's address.
    expectLua(helpers() + R"lua(
        local marker = {}
        co = coroutine.create(function()
            local held = marker
            coroutine.yield()
        end)
        coroutine.resume(co)
        local snap = CCLuaStackSnapshot()
        local text = entry(snap, marker)
        assert(text and text:find(addr(co) .. " : held : ", 1, true), text)
        return 1)lua");
}

}  // namespace
