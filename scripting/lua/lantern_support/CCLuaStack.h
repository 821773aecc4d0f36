#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUASTACK_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUASTACK_H

#include <atomic>
#include <map>
#include <string>
#include <vector>
#include <thread>
#include <type_traits>

#include "cocoa/ccCreateIfInit.h"
#include "lua.hpp"

#include "cocoa/CCObject.h"
#include "scripting/lua/lantern_support/CCLuaPushScope.h"
#include "scripting/lua/lantern_support/CCLuaValue.h"
#include "platform/CCTime.h"

NS_CC_BEGIN

class CCArray;

/** Owns the one Lua state of the script host and runs Lua code in protected mode. */
class CCLuaStack : public CCObject
{
public:
    static CCLuaStack* create();
    /** The stack owning a main state; null for any other state (coroutines included). */
    static CCLuaStack* stack(lua_State* L);

    virtual ~CCLuaStack();

    /** Creates the state and registers the standard libraries and every module. */
    virtual bool init();

    lua_State* getLuaState() { return m_state; }

    virtual void connectDebugger(int debuggerType, const char* host, int port, const char* debugKey,
                                 const char* workDir);
    /** Appends "<path>/?.lua" to package.path. */
    virtual void addSearchPath(const char* path);
    /** Inserts a loader at index 2 of package.loaders, right after the preload searcher. */
    virtual void addLuaLoader(lua_CFunction func);

    /** Detaches the object's Lua userdata. */
    virtual void removeScriptObjectByCCObject(CCObject* pObj);
    /** Releases a handler id. */
    virtual void removeScriptHandler(int nHandler);
    /** A second handler id for the function of nHandler; -1 when it names none. */
    virtual int reallocateScriptHandler(int nHandler);

    virtual int executeString(const char* codes);
    virtual int executeScriptFile(const char* filename);
    /** Calls a global function with the numArgs values pushed before. */
    virtual int executeGlobalFunction(const char* functionName, int numArgs = 0);

    /**
     * The one way the engine builds values for a script: what build(CCLuaPushScope&) pushes is
     * built inside one protected call and left on the stack, so that a value that cannot be
     * allocated is "not enough memory" (logged, nothing pushed) and the game goes on. The
     * number of values pushed, or -1 when the build failed.
     */
    template <typename Build>
    int push(Build&& build)
    {
        typedef typename std::remove_reference<Build>::type Callable;
        return runProtected(const_cast<void*>(static_cast<const void*>(&build)),
                            [](void* b, CCLuaPushScope& scope) { (*static_cast<Callable*>(b))(scope); });
    }
    /** Calls the function of a handler id with the arguments pushArgs(CCLuaPushScope&) pushes
     *  (built as push builds them); the function's first result as an integer, 0 when the
     *  arguments or the call failed. */
    template <typename PushArgs>
    int callHandler(int nHandler, PushArgs&& pushArgs)
    {
        const int numArgs = push(pushArgs);
        return numArgs < 0 ? 0 : executeFunctionByHandler(nHandler, numArgs);
    }
    int callHandler(int nHandler)
    {
        return executeFunctionByHandler(nHandler, 0);
    }

    // The operations below move and call values already on the stack; none of them allocates
    // in the state (every value a script is given is pushed through `push`).
    virtual void clean();
    virtual void settop(int index);
    virtual void copyValue(int index);
    /** Pushes the function of a handler id; false (nothing pushed) when it names none. */
    virtual bool pushFunctionByHandler(int nHandler);
    /** Calls the function below the numArgs pushed values; its first result as an integer. */
    virtual int executeFunction(int numArgs);
    virtual int executeFunctionByHandler(int nHandler, int numArgs);
    /** Calls the function of a handler id and appends its results to resultArray, last result
     *  first, as CCBool, CCDouble, CCString or engine objects (other values are skipped). 1 when
     *  results were taken or the id names no function (the stack is then emptied), else 0. */
    virtual int executeFunctionReturnArray(int nHandler, int numArgs, int numResults, CCArray* resultArray);

    /** A test seam: from now on every allocation the state makes outside a protected call of
     *  this stack (where a failed one would end the process) calls onFault. The player turns it
     *  on with LANTERN_LUA_ALLOCATION_CHECK=1, logging each such allocation with its stack as a
     *  Lua error. */
    void checkAllocations(void (*onFault)(CCLuaStack* stack));

    /** Compiles every entry of a chunk archive into package.preload. */
    virtual bool loadChunksFromZIP(const char* zipFilePath);

    virtual void setXXTEAKeyAndSign(const char* key, int keyLen, const char* sign, int signLen);
    virtual void cleanupXXTEAKeyAndSign();

    /** Turns an engine assertion into a Lua error while an engine-initiated call runs. */
    virtual bool handleAssert(const char* msg);

    /** While one lives, assertions on this thread are not turned into Lua errors: code that
     *  must not unwind (destructors, collectors, no-throw functions) holds one. */
    class NoThrowZone
    {
    public:
        NoThrowZone() { ++s_noThrowDepth; }
        ~NoThrowZone() { --s_noThrowDepth; }
        NoThrowZone(const NoThrowZone&) = delete;
        NoThrowZone& operator=(const NoThrowZone&) = delete;
    };

    /** The replaced global print. */
    static int lua_print(lua_State* L);
    /** Compiles a chunk (decrypting a signed one); pushes the function or the error message,
     *  which it logs. A precompiled chunk loads when it was signed or `precompiled` allows it (a
     *  file the game shipped, see LuaChunkLoading.h); else it is refused with a load error. The
     *  error counts (reportedErrorCount) only where it ends the engine's call into Lua, as a
     *  script's `require` that does not catch it does. */
    static int lua_loadbuffer(lua_State* L, const char* chunk, int chunkSize, const char* chunkName,
                              bool precompiled = false);
    /** Lua errors reported since the process started: chunks the engine ran that did not load
     *  and calls from the engine that raised, in any state; an error a script caught is not
     *  among them. The player's exit status reads it. */
    static unsigned long reportedErrorCount();
    /** Lua shortens a long chunk name in messages to `[string "<start>..."]`, losing the file;
     *  this puts back each of the names (full paths) that such a shortened form starts. */
    static std::string expandChunkNames(const std::string& text, const std::vector<std::string>& names);
    /** Protected call of the function below numArgs arguments; pops them all. */
    static int lua_execute(lua_State* L, int numArgs);
    /** The global CCLuaLoadChunksFromZIP. */
    static int lua_loadChunksFromZIP(lua_State* L);

    // Signed-script settings; the signed data file reader reads them too.
    bool m_xxteaEnabled;
    char* m_xxteaKey;
    int m_xxteaKeyLength;
    char* m_xxteaSign;
    int m_xxteaSignLength;

protected:
    CCLuaStack();
    friend class CCCreateAccess;

    lua_State* m_state;
    int m_callDepth;
    int m_debuggerType;
    // Protected calls of this stack under way (push, calls, the state's opening and closing).
    int m_protectedDepth;
    lua_Alloc m_allocator;
    void* m_allocatorData;
    void (*m_onAllocationFault)(CCLuaStack* stack);

    static std::map<lua_State*, CCLuaStack*> s_map;
    static cc_timeval m_lasttime;
    static thread_local int s_noThrowDepth;
    static std::atomic<unsigned long> s_reportedErrors;

private:
    // Raises m_callDepth while an engine-initiated call runs.
    class CallDepth;
    class ProtectedDepth;

    typedef void (*BuildFunction)(void* build, CCLuaPushScope& scope);
    /** Runs the build inside one protected call; what it pushed stays. */
    int runProtected(void* build, BuildFunction invoke);
    static int runBuild(lua_State* L);
    /** lua_loadbuffer inside a build: the function, or the message (nil when the build failed),
     *  and the load status. */
    int loadBufferProtected(const char* chunk, int chunkSize, const char* chunkName, bool precompiled = false);
    static int openState(lua_State* L);
    static void* checkedAllocate(void* ud, void* ptr, size_t osize, size_t nsize);

    bool isSigned(const char* data, unsigned long size) const;
    /** The stack whose state L is a thread of, coroutines included; null for none. */
    static CCLuaStack* owner(lua_State* L);

    std::thread::id m_mainThread;
};

NS_CC_END

#endif
