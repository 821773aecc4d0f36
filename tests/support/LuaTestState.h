#ifndef LANTERN_TESTS_SUPPORT_LUATESTSTATE_H
#define LANTERN_TESTS_SUPPORT_LUATESTSTATE_H

#include <string>

#include <lua.hpp>

namespace lantern {
namespace test {

/**
 * A Lua state with the standard libraries, the binding runtime and the object-reference tables
 * open, and the registry as the global REGISTRY; closed when the object dies. forwardRemovals() installs a recording script engine
 * whose removeScriptObjectByCCObject detaches the dying object's userdata in this state, as the
 * Lua engine does.
 */
class LuaTestState
{
public:
    LuaTestState();
    ~LuaTestState();
    LuaTestState(const LuaTestState&) = delete;
    LuaTestState& operator=(const LuaTestState&) = delete;

    lua_State* L;

    /** Runs a chunk; returns "" on success, else the error message. The stack is restored. */
    std::string run(const std::string& code);
    /** Runs "return <expr>" and gives its results joined by "," through tostring, or the error
     *  message prefixed "error: ". */
    std::string eval(const std::string& expr);
    void forwardRemovals();

private:
    bool m_forwarding = false;
};

}  // namespace test
}  // namespace lantern

#endif
