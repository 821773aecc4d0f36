#include "scripting/lua/lantern_support/CCLuaStack.h"

#include <atomic>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <unistd.h>
#include <memory>
#include <string>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "scripting/lua/lantern_support/CCLuaStackModules.h"
#include "scripting/lua/lantern_support/LanternLuaLoader.h"
#include "scripting/lua/lantern_support/LuaChunkLoading.h"
#include "scripting/lua/lantern_support/LuaErrorUnwind.h"
#include "scripting/lua/lantern_support/LuaNativeDepth.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCString.h"
#include "external/extra/helper/SignedFileSettings.h"
#include "platform/CCZipFile.h"
#include "support/xxtea/xxtea.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

std::map<lua_State*, CCLuaStack*> CCLuaStack::s_map;
cc_timeval CCLuaStack::m_lasttime = {0, 0};
thread_local int CCLuaStack::s_noThrowDepth = 0;

namespace {

const char* const kTraceback = "__G__TRACKBACK__";
// Engine-initiated calls nested in one another (a handler whose work calls a handler): the
// deepest one past this is not made. PUC Lua stops at its own C call limit (200) and LuaJIT has
// none, so the bound sits below both and a chain ends at the same depth on either.
const int kMaxCallDepth = 150;

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
typedef std::unique_ptr<char, FreeDeleter> MallocBuffer;
typedef std::unique_ptr<unsigned char[]> FileBuffer;

// The registry key of the traceback handler's name, kept there so that fetching the handler
// makes no string.
const char kTracebackNameKey = 0;

// The global traceback handler (or nil), fetched raw and without allocating.
void pushTraceback(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kTracebackNameKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// The global of that name, fetched raw so that a strict-globals metatable cannot raise here.
void getRawGlobal(lua_State* L, const char* name)
{
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// Text of an error value; non-string errors are named by their type.
const char* errorText(lua_State* L, int index)
{
    const char* text = lua_tostring(L, index);
    return text ? text : luaL_typename(L, index);
}

int collectGarbage(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// The registry's key of collectGarbage, made with the state: calling it then needs no memory.
const char kCollectGarbageKey = 0;

// The registry's key of the stack that owns the state, for its coroutines.
const char kOwnerKey = 0;

// The registry key of the function that runs a build of values (CCLuaStack::runBuild), made with
// the state: a build fetches it without allocating.
const char kRunBuildKey = 0;

void registerCFunction(lua_State* L, const char* key, lua_CFunction function)
{
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_pushcfunction(L, function);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// What a build hands its function through the protected call.
struct PendingBuild
{
    void* build;
    void (*invoke)(void* build, CCLuaPushScope& scope);
};

// The allocation check's report: the allocation's native stack, as a Lua error.
void logUnprotectedAllocation(CCLuaStack*)
{
    CCLog("[LUA ERROR] the engine allocated in the Lua state outside a protected call, at:");
    void* frames[32];
    const int count = backtrace(frames, 32);
    backtrace_symbols_fd(frames, count, STDOUT_FILENO);
}

// Reports the error of a failed call (at the top of the stack) that its handler, if any, did
// not: the handler hears of runtime errors only, never of a memory error or of an error of its
// own. Such a report reads the error only as a string, which needs no memory, as the log line
// does not. After a memory error the garbage of the failed call is collected, so that what
// comes next has memory again.
void reportFailedCall(lua_State* L, int status, bool handled)
{
    if (!handled)
    {
        CCLog("[LUA ERROR] %s", errorText(L, -1));
    }
    else if (status != LUA_ERRRUN)
    {
        const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        CCLog("[LUA ERROR] %s", text ? text : status == LUA_ERRMEM ? "not enough memory" : luaL_typename(L, -1));
    }
    if (status == LUA_ERRMEM)
    {
        // Protected, as a finalizer may raise; the error left on failure is dropped.
        const int top = lua_gettop(L);
        lua_pushlightuserdata(L, const_cast<char*>(&kCollectGarbageKey));
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_pcall(L, 0, 0, 0);
        lua_settop(L, top);
    }
}

// An autorelease pool of its own for a scope: what is autoreleased inside is released when the
// scope ends (also when a Lua error unwinds it). The frame counters are left as they were.
class ScopedPool
{
public:
    ScopedPool() : m_created(CCObject::s_createdInFrameCount), m_removed(CCObject::s_removedInFrameCount)
    {
        CCPoolManager::sharedPoolManager()->push();
    }
    ~ScopedPool()
    {
        CCPoolManager::sharedPoolManager()->pop();
        CCObject::s_createdInFrameCount = m_created;
        CCObject::s_removedInFrameCount = m_removed;
    }

private:
    int m_created;
    int m_removed;
};

// The text as the body of a single-quoted Lua string literal.
std::string luaQuoted(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p)
    {
        switch (*p)
        {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += *p; break;
        }
    }
    return out;
}

// Removes up to n values from the top, never more than the stack holds.
void popAtMost(lua_State* L, int n)
{
    lua_pop(L, std::min(std::max(n, 0), lua_gettop(L)));
}

}  // namespace

class CCLuaStack::CallDepth
{
public:
    explicit CallDepth(CCLuaStack* stack) : m_stack(stack)
    {
        if (m_stack)
            ++m_stack->m_callDepth;
    }
    /** True, with the log line and the function and its arguments popped, past the bound. */
    /** True, with the log line and the function and its arguments popped, past the bound or
     *  while a LuaJIT error unwinds (a destructor's call then). */
    bool refused(lua_State* L, int numArgs) const
    {
        if (luaErrorInFlight())
            CCLog("[LUA ERROR] a call into Lua while a Lua error unwinds: the call is not made");
        else if (m_stack && m_stack->m_callDepth > kMaxCallDepth)
            CCLog("[LUA ERROR] calls into Lua nested deeper than %d: the call is not made", kMaxCallDepth);
        else
            return false;
        ++s_reportedErrors;
        popAtMost(L, numArgs + 1);
        return true;
    }
    ~CallDepth()
    {
        if (m_stack)
            --m_stack->m_callDepth;
    }

private:
    CCLuaStack* m_stack;  // weak: a guard on the stack of the object's own call
};

class CCLuaStack::ProtectedDepth
{
public:
    explicit ProtectedDepth(CCLuaStack* stack) : m_stack(stack)
    {
        if (m_stack)
            ++m_stack->m_protectedDepth;
    }
    ~ProtectedDepth()
    {
        if (m_stack)
            --m_stack->m_protectedDepth;
    }
    ProtectedDepth(const ProtectedDepth&) = delete;
    ProtectedDepth& operator=(const ProtectedDepth&) = delete;

private:
    CCLuaStack* m_stack;  // weak: a guard on the stack of the object's own call
};

CCLuaStack::CCLuaStack()
    : m_xxteaEnabled(false),
      m_xxteaKey(nullptr),
      m_xxteaKeyLength(0),
      m_xxteaSign(nullptr),
      m_xxteaSignLength(0),
      m_state(nullptr),
      m_callDepth(0),
      m_debuggerType(0),
      m_protectedDepth(0),
      m_allocator(nullptr),
      m_allocatorData(nullptr),
      m_onAllocationFault(nullptr)
{
}

CCLuaStack* CCLuaStack::create()
{
    return ccCreateIfInit<CCLuaStack>([&](CCLuaStack* stack) {
        stack->init();
        return true;
    });
}

CCLuaStack* CCLuaStack::stack(lua_State* L)
{
    std::map<lua_State*, CCLuaStack*>::iterator it = s_map.find(L);
    return it == s_map.end() ? nullptr : it->second;
}

CCLuaStack::~CCLuaStack()
{
    if (m_state)
    {
        // Unregistered first: collectors that run while the state closes find no stack.
        lua_State* L = m_state;
        m_state = nullptr;
        s_map.erase(L);
        // The close runs the finalizers in protected calls of its own.
        ProtectedDepth closing(this);
        lua_close(L);
    }
    cleanupXXTEAKeyAndSign();
}

bool CCLuaStack::init()
{
    CCTime::gettimeofdayLantern(&m_lasttime, nullptr);
    m_mainThread = std::this_thread::get_id();
    m_state = luaL_newstate();
    CCAssertOrReturn(m_state, "create Lua VM failed", true);
    s_map[m_state] = this;
    const char* check = std::getenv("LANTERN_LUA_ALLOCATION_CHECK");
    if (check && std::strcmp(check, "1") == 0)
        checkAllocations(logUnprotectedAllocation);
    // Opened in a protected call: out of memory there leaves a state without some modules,
    // logged, rather than ending the process.
    ProtectedDepth opening(this);
    if (lua_cpcall(m_state, openState, this) != 0)
    {
        ++s_reportedErrors;
        CCLog("[LUA ERROR] the Lua state did not open: %s", errorText(m_state, -1));
        lua_settop(m_state, 0);
    }
    return true;
}

int CCLuaStack::openState(lua_State* L)
{
    CCLuaStack* stack = static_cast<CCLuaStack*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    registerCFunction(L, &kRunBuildKey, runBuild);
    lua_pushlightuserdata(L, const_cast<char*>(&kTracebackNameKey));
    lua_pushstring(L, kTraceback);
    lua_rawset(L, LUA_REGISTRYINDEX);
    registerCFunction(L, &kCollectGarbageKey, collectGarbage);
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
    lua_pushlightuserdata(L, stack);
    lua_rawset(L, LUA_REGISTRYINDEX);
    luaL_openlibs(L);
    restrictChunkLoading(L);
    boundNativeRecursion(L);
    // Native modules come from the preloads alone: the host's Lua folders (and LUA_CPATH) hold
    // modules built for another interpreter.
    lua_getglobal(L, "package");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    // LuaJIT's foreign function interface reads and calls any native address, past every
    // check of the binding: a script error must stay a Lua error.
    lua_getfield(L, -1, "preload");
    lua_pushnil(L);
    lua_setfield(L, -2, "ffi");
    lua_pop(L, 2);
    for (const CCLuaStackModule* module = ccLuaStackModules(); module->name; ++module)
    {
        if (!module->open)
            continue;
        const int top = lua_gettop(L);
        module->open(L);
        lua_settop(L, top);
    }
    stack->addLuaLoader(lantern_lua_loader);
    return 0;
}

void CCLuaStack::checkAllocations(void (*onFault)(CCLuaStack* stack))
{
    if (!m_state)
        return;
    if (!m_allocator)
    {
        m_allocator = lua_getallocf(m_state, &m_allocatorData);
        lua_setallocf(m_state, checkedAllocate, this);
    }
    m_onAllocationFault = onFault;
}

void* CCLuaStack::checkedAllocate(void* ud, void* ptr, size_t osize, size_t nsize)
{
    CCLuaStack* stack = static_cast<CCLuaStack*>(ud);
    if (nsize > osize && stack->m_protectedDepth == 0 && stack->m_onAllocationFault)
        stack->m_onAllocationFault(stack);
    return stack->m_allocator(stack->m_allocatorData, ptr, osize, nsize);
}

int CCLuaStack::runBuild(lua_State* L)
{
    PendingBuild* pending = static_cast<PendingBuild*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    CCLuaPushScope scope(L);
    pending->invoke(pending->build, scope);
    return lua_gettop(L);
}

int CCLuaStack::runProtected(void* build, BuildFunction invoke)
{
    lua_State* L = m_state;
    if (!L)
        return -1;
    if (luaErrorInFlight())
    {
        ++s_reportedErrors;
        CCLog("[LUA ERROR] a call into Lua while a Lua error unwinds: the call is not made");
        return -1;
    }
    const int base = lua_gettop(L);
    PendingBuild pending = {build, invoke};
    lua_pushlightuserdata(L, const_cast<char*>(&kRunBuildKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_iscfunction(L, -1))
    {
        // A state that did not open.
        lua_settop(L, base);
        return -1;
    }
    lua_pushlightuserdata(L, &pending);
    ProtectedDepth protectedCall(this);
    const int status = lua_pcall(L, 1, LUA_MULTRET, 0);
    if (status != 0)
    {
        ++s_reportedErrors;
        reportFailedCall(L, status, false);
        lua_settop(L, base);
        return -1;
    }
    return lua_gettop(L) - base;
}

void CCLuaStack::connectDebugger(int debuggerType, const char* host, int port, const char* debugKey,
                                 const char* workDir)
{
    m_debuggerType = debuggerType;
    if (debuggerType != 1)
        return;
    push([](CCLuaPushScope& lua) {
        lua_pushboolean(lua.state(), 1);
        lua_setglobal(lua.state(), "DEBUG_DISABLE_SORVA_LUA_LOADER");
    });

    std::string code = "require('ldt_debugger')('";
    code += luaQuoted(host ? host : "127.0.0.1");
    code += "', ";
    code += std::to_string(port < 1 ? 10000 : port);
    code += ", '";
    code += luaQuoted(debugKey ? debugKey : "luaidekey");
    code += "', nil, nil, '";
    code += luaQuoted(workDir ? workDir : "");
    code += "')";
    executeString(code.c_str());
}

void CCLuaStack::addSearchPath(const char* path)
{
    if (!path)
        return;
    push([&](CCLuaPushScope&) {
        const int top = lua_gettop(m_state);
        lua_getglobal(m_state, "package");
        if (lua_istable(m_state, -1))
        {
            lua_getfield(m_state, -1, "path");
            const char* current = lua_tostring(m_state, -1);
            lua_pushfstring(m_state, "%s;%s/?.lua", current ? current : "", path);
            lua_setfield(m_state, -3, "path");
        }
        lua_settop(m_state, top);
    });
}

void CCLuaStack::addLuaLoader(lua_CFunction func)
{
    if (!func)
        return;
    push([&](CCLuaPushScope&) {
        const int top = lua_gettop(m_state);
        lua_getglobal(m_state, "package");
        if (lua_istable(m_state, -1))
        {
            lua_getfield(m_state, -1, "loaders");
            if (lua_istable(m_state, -1))
            {
                const int loaders = lua_gettop(m_state);
                for (int i = static_cast<int>(lua_objlen(m_state, loaders)); i >= 2; --i)
                {
                    lua_rawgeti(m_state, loaders, i);
                    lua_rawseti(m_state, loaders, i + 1);
                }
                lua_pushcfunction(m_state, func);
                lua_rawseti(m_state, loaders, 2);
                lua_setfield(m_state, loaders - 1, "loaders");
            }
        }
        lua_settop(m_state, top);
    });
}

void CCLuaStack::removeScriptObjectByCCObject(CCObject* pObj)
{
    if (!pObj || !m_state)
        return;
    // Protected where a call can be made; the object's userdata must be detached whatever the
    // memory, so a failure is tried again directly, which the detach allows: it allocates nothing.
    if (luaErrorInFlight()
        || push([pObj](CCLuaPushScope& lua) { luabfix_remove_ccobject_by_refid(lua.state(), pObj->scriptId); }) < 0)
    {
        luabfix_remove_ccobject_by_refid(m_state, pObj->scriptId);
    }
}

void CCLuaStack::removeScriptHandler(int nHandler)
{
    if (m_state)
        luabfix_remove_function_by_refid(m_state, nHandler);
}

int CCLuaStack::reallocateScriptHandler(int nHandler)
{
    int newHandler = -1;
    push([&](CCLuaPushScope& lua) {
        if (pushFunctionByHandler(nHandler))
            newHandler = luabfix_ref_function(lua.state(), -1, 0);
        lua_settop(lua.state(), 0);
    });
    return newHandler;
}

std::atomic<unsigned long> CCLuaStack::s_reportedErrors(0);

std::string CCLuaStack::expandChunkNames(const std::string& text, const std::vector<std::string>& names)
{
    static const std::string open = "[string \"";
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, from))
    {
        size_t close = text.find("\"]", at + open.size());
        if (close == std::string::npos)
            break;
        std::string inner = text.substr(at + open.size(), close - at - open.size());
        if (inner.size() >= 3 && inner.compare(inner.size() - 3, 3, "...") == 0)
            inner.resize(inner.size() - 3);
        const std::string* full = nullptr;
        for (const std::string& name : names)
        {
            // Only one-line names: a chunk of source text stays as Lua shows it.
            if (!inner.empty() && name.compare(0, inner.size(), inner) == 0
                && name.find('\n') == std::string::npos)
            {
                full = &name;
                break;
            }
        }
        out.append(text, from, at - from);
        out.append(full ? *full : text.substr(at, close + 2 - at));
        from = close + 2;
    }
    out.append(text, from, std::string::npos);
    return out;
}

unsigned long CCLuaStack::reportedErrorCount()
{
    return s_reportedErrors.load();
}

int CCLuaStack::executeString(const char* codes)
{
    if (!codes)
        return 0;
    if (loadBufferProtected(codes, static_cast<int>(std::strlen(codes)), "") != 0)
    {
        // Logged by the loader; it ends the engine's call, so it counts.
        ++s_reportedErrors;
        lua_pop(m_state, 1);
        return 0;
    }
    return executeFunction(0);
}

int CCLuaStack::executeScriptFile(const char* filename)
{
    CCAssertOrReturn(filename, "CCLuaStack::executeScriptFile() - invalid filename", 0);
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    const std::string fullPath = utils->fullPathForFilename(filename);
    unsigned long size = 0;
    FileBuffer data(utils->getFileData(fullPath.c_str(), "rb", &size));
    if (!data)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data.get());
    if (loadBufferProtected(bytes, static_cast<int>(size), fullPath.c_str(), shipsWithGame(fullPath, bytes, size)) != 0)
    {
        ++s_reportedErrors;  // logged by the loader
        lua_pop(m_state, 1);
        return 0;
    }
    data.reset();
    return executeFunction(0);
}

int CCLuaStack::loadBufferProtected(const char* chunk, int chunkSize, const char* chunkName, bool precompiled)
{
    int status = LUA_ERRMEM;
    if (push([&](CCLuaPushScope& lua) {
            status = lua_loadbuffer(lua.state(), chunk, chunkSize, chunkName, precompiled);
        }) < 0)
    {
        lua_pushnil(m_state);  // the message, reported already
    }
    return status;
}

int CCLuaStack::executeGlobalFunction(const char* functionName, int numArgs)
{
    if (!functionName || push([&](CCLuaPushScope& lua) { getRawGlobal(lua.state(), functionName); }) < 0)
    {
        popAtMost(m_state, numArgs);
        return 0;
    }
    if (!lua_isfunction(m_state, -1))
    {
        CCLog("[LUA ERROR] name '%s' does not represent a Lua function", functionName);
        popAtMost(m_state, numArgs + 1);
        return 0;
    }
    if (numArgs > 0)
        lua_insert(m_state, -(numArgs + 1));
    return executeFunction(numArgs);
}

void CCLuaStack::clean()
{
    lua_settop(m_state, 0);
}

void CCLuaStack::settop(int index)
{
    lua_settop(m_state, index);
}

void CCLuaStack::copyValue(int index)
{
    lua_pushvalue(m_state, index);
}

bool CCLuaStack::pushFunctionByHandler(int nHandler)
{
    luabfix_get_function_by_refid(m_state, nHandler);
    if (!lua_isfunction(m_state, -1))
    {
        CCLog("[LUA ERROR] function refid '%d' does not reference a Lua function", nHandler);
        lua_pop(m_state, 1);
        return false;
    }
    return true;
}

int CCLuaStack::executeFunction(int numArgs)
{
    return lua_execute(m_state, numArgs);
}

int CCLuaStack::executeFunctionByHandler(int nHandler, int numArgs)
{
    if (!pushFunctionByHandler(nHandler))
    {
        popAtMost(m_state, numArgs);
        return 0;
    }
    if (numArgs > 0)
        lua_insert(m_state, -(numArgs + 1));
    return executeFunction(numArgs);
}

int CCLuaStack::executeFunctionReturnArray(int nHandler, int numArgs, int numResults, CCArray* resultArray)
{
    if (!resultArray)
        return 0;
    if (numArgs < 0)
        numArgs = 0;
    if (!pushFunctionByHandler(nHandler))
    {
        lua_settop(m_state, 0);
        return 1;
    }
    if (numArgs > 0)
        lua_insert(m_state, -(numArgs + 1));

    int traceback = 0;
    pushTraceback(m_state);
    if (lua_isfunction(m_state, -1))
    {
        lua_insert(m_state, -(numArgs + 2));
        traceback = lua_gettop(m_state) - numArgs - 1;
    }
    else
    {
        lua_pop(m_state, 1);
    }

    int error;
    {
        CallDepth depth(this);
        if (depth.refused(m_state, numArgs + (traceback ? 1 : 0)))
        {
            lua_settop(m_state, 0);
            return 0;
        }
        ProtectedDepth protectedCall(this);
        error = lua_pcall(m_state, numArgs, numResults, traceback);
        if (error)
            reportFailedCall(m_state, error, traceback != 0);
    }
    if (error)
    {
        ++s_reportedErrors;
        lua_pop(m_state, traceback == 0 ? 1 : 2);  // the error, and the handler
        return 0;
    }
    if (numResults < 1)
        return 0;

    for (int i = 0; i < numResults; ++i)
    {
        switch (lua_type(m_state, -1))
        {
        case LUA_TBOOLEAN:
            resultArray->addObject(CCBool::create(lua_toboolean(m_state, -1) != 0));
            break;
        case LUA_TNUMBER:
            resultArray->addObject(CCDouble::create(lua_tonumber(m_state, -1)));
            break;
        case LUA_TSTRING:
        {
            size_t length = 0;
            const char* text = lua_tolstring(m_state, -1, &length);
            resultArray->addObject(CCString::create(std::string(text, length)));
            break;
        }
        case LUA_TUSERDATA:
        {
            // Only engine objects: value boxes (sizes, points) are not CCObjects.
            luab_CheckError err;
            if (luab_isusertype(m_state, -1, "CCObject", 0, &err))
            {
                CCObject* object = static_cast<CCObject*>(luab_tousertype(m_state, -1, nullptr));
                if (object)
                    resultArray->addObject(object);
            }
            break;
        }
        default:
            break;
        }
        lua_pop(m_state, 1);
    }
    if (traceback)
        lua_pop(m_state, 1);
    lua_settop(m_state, 0);
    return 1;
}

bool CCLuaStack::loadChunksFromZIP(const char* zipFilePath)
{
    if (!zipFilePath)
        return false;
    // Run as a function of its own, so the values the caller has pushed stay.
    bool loaded = false;
    push([&](CCLuaPushScope& lua) {
        lua_State* L = lua.state();
        lua_pushcfunction(L, lua_loadChunksFromZIP);
        lua_pushstring(L, zipFilePath);
        if (lua_pcall(L, 1, 1, 0) == 0)
            loaded = lua_toboolean(L, -1) != 0;
        else
        {
            ++s_reportedErrors;
            CCLog("[LUA ERROR] %s", errorText(L, -1));
        }
        lua_settop(L, 0);
    });
    return loaded;
}

void CCLuaStack::setXXTEAKeyAndSign(const char* key, int keyLen, const char* sign, int signLen)
{
    cleanupXXTEAKeyAndSign();
    if (!key || keyLen <= 0 || !sign || signLen <= 0)
        return;
    m_xxteaKey = static_cast<char*>(std::malloc(keyLen));
    m_xxteaSign = static_cast<char*>(std::malloc(signLen));
    if (!m_xxteaKey || !m_xxteaSign)
    {
        cleanupXXTEAKeyAndSign();
        return;
    }
    std::memcpy(m_xxteaKey, key, keyLen);
    std::memcpy(m_xxteaSign, sign, signLen);
    m_xxteaKeyLength = keyLen;
    m_xxteaSignLength = signLen;
    m_xxteaEnabled = true;
    // Signed data files are read with the same key and sign.
    SignedFileSettings::shared().set(std::string(key, keyLen), std::string(sign, signLen));
}

void CCLuaStack::cleanupXXTEAKeyAndSign()
{
    if (m_xxteaEnabled)
        SignedFileSettings::shared().clear();
    std::free(m_xxteaKey);
    std::free(m_xxteaSign);
    m_xxteaKey = nullptr;
    m_xxteaSign = nullptr;
    m_xxteaKeyLength = 0;
    m_xxteaSignLength = 0;
    m_xxteaEnabled = false;
}

bool CCLuaStack::handleAssert(const char* msg)
{
    if (m_callDepth == 0 || !m_state)
        return false;
    // A Lua error is an exception: never raised off the Lua thread or while another unwinds.
    if (std::this_thread::get_id() != m_mainThread || luaErrorUnwinding() || s_noThrowDepth > 0)
        return false;
    lua_pushfstring(m_state, "ASSERT FAILED ON LUA EXECUTE: %s", msg ? msg : "unknown");
    lua_error(m_state);
    return true;
}

CCLuaStack* CCLuaStack::owner(lua_State* L)
{
    if (CCLuaStack* main = stack(L))
        return main;
    lua_pushlightuserdata(L, const_cast<char*>(&kOwnerKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const void* found = lua_touserdata(L, -1);
    lua_pop(L, 1);
    // Only a stack that lives: the registry is within a script's reach.
    for (const auto& entry : s_map)
        if (entry.second == found)
            return entry.second;
    return nullptr;
}

bool CCLuaStack::isSigned(const char* data, unsigned long size) const
{
    return m_xxteaEnabled && m_xxteaSign && data && size > static_cast<unsigned long>(m_xxteaSignLength) &&
           std::memcmp(data, m_xxteaSign, m_xxteaSignLength) == 0;
}

int CCLuaStack::lua_print(lua_State* L)
{
    cc_timeval now;
    float elapsed = 0.0f;
    if (CCTime::gettimeofdayLantern(&now, nullptr) != 0)
    {
        CCLog("CCLuaStack:lua_print() - error in gettimeofday");
    }
    else if (m_lasttime.tv_sec != 0)
    {
        elapsed = static_cast<float>(now.tv_sec - m_lasttime.tv_sec) +
                  static_cast<float>(now.tv_usec - m_lasttime.tv_usec) / 1000000.0f;
    }
    else
    {
        m_lasttime = now;
    }

    char prefix[64];
    std::snprintf(prefix, sizeof(prefix), "[%.4f] ", elapsed);
    std::string line = prefix;
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i)
    {
        if (i > 1)
            line += "  ";
        switch (lua_type(L, i))
        {
        case LUA_TTABLE: line += "table"; break;
        case LUA_TNIL: line += "nil"; break;
        case LUA_TBOOLEAN: line += lua_toboolean(L, i) ? "true" : "false"; break;
        case LUA_TFUNCTION: line += "function"; break;
        case LUA_TLIGHTUSERDATA: line += "lightuserdata"; break;
        case LUA_TTHREAD: line += "thread"; break;
        case LUA_TUSERDATA: line += "userdata"; break;
        case LUA_TNUMBER:
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, i, &length);
            line.append(text, length);
            break;
        }
        default: line += luaL_typename(L, i); break;
        }
    }
    CCLuaLog(line.c_str());
    return 0;
}

int CCLuaStack::lua_loadbuffer(lua_State* L, const char* chunk, int chunkSize, const char* chunkName, bool precompiled)
{
    CCLuaStack* stack = owner(L);
    int status;
    if (stack && chunkSize > 0 && stack->isSigned(chunk, static_cast<unsigned long>(chunkSize)))
    {
        xxtea_long plainLength = 0;
        MallocBuffer plain(reinterpret_cast<char*>(xxtea_decrypt(
            reinterpret_cast<const unsigned char*>(chunk) + stack->m_xxteaSignLength,
            static_cast<xxtea_long>(chunkSize - stack->m_xxteaSignLength),
            reinterpret_cast<const unsigned char*>(stack->m_xxteaKey),
            static_cast<xxtea_long>(stack->m_xxteaKeyLength), &plainLength)));
        if (!plain)
        {
            // A body that does not decrypt is refused, never compiled as an empty chunk.
            CCLog("[LUA ERROR] load \"%s\", error: signed chunk does not decrypt.", chunkName);
            lua_pushfstring(L, "signed chunk '%s' does not decrypt", chunkName);
            return LUA_ERRSYNTAX;
        }
        status = luaL_loadbuffer(L, plain.get(), plainLength, chunkName);
    }
    else
    {
        const size_t size = chunkSize > 0 ? static_cast<size_t>(chunkSize) : 0;
        if (!precompiled && isPrecompiledChunk(chunk, size))
        {
            pushPrecompiledRefusal(L, chunkName);
            CCLog("[LUA ERROR] load \"%s\", error: %s", chunkName, lua_tostring(L, -1));
            return LUA_ERRSYNTAX;
        }
        status = luaL_loadbuffer(L, chunk, size, chunkName);
    }

    switch (status)
    {
    case 0: break;
    case LUA_ERRSYNTAX:
        CCLog("[LUA ERROR] load \"%s\", error: syntax error during pre-compilation.", chunkName);
        // The compiler's own words: the file and line, and what it expected there.
        CCLog("[LUA ERROR] %s", expandChunkNames(errorText(L, -1), {chunkName ? chunkName : ""}).c_str());
        break;
    case LUA_ERRMEM: CCLog("[LUA ERROR] load \"%s\", error: memory allocation error.", chunkName); break;
    case LUA_ERRFILE: CCLog("[LUA ERROR] load \"%s\", error: cannot open/read file.", chunkName); break;
    default: CCLog("[LUA ERROR] load \"%s\", error: unknown.", chunkName); break;
    }
    return status;
}

int CCLuaStack::lua_execute(lua_State* L, int numArgs)
{
    CCLuaStack* stack = CCLuaStack::stack(L);
    CallDepth depth(stack);
    if (numArgs < 0)
        numArgs = 0;
    const int functionIndex = -(numArgs + 1);
    if (lua_gettop(L) < numArgs + 1 || !lua_isfunction(L, functionIndex))
    {
        CCLog("value at stack [%d] is not function", functionIndex);
        popAtMost(L, numArgs + 1);
        return 0;
    }
    if (depth.refused(L, numArgs))
        return 0;

    int traceback = 0;
    pushTraceback(L);
    if (lua_isfunction(L, -1))
    {
        lua_insert(L, functionIndex - 1);
        traceback = lua_gettop(L) - numArgs - 1;
    }
    else
    {
        lua_pop(L, 1);
    }

    ProtectedDepth protectedCall(stack);
    const int status = lua_pcall(L, numArgs, 1, traceback);
    if (status != 0)
    {
        ++s_reportedErrors;
        reportFailedCall(L, status, traceback != 0);
        lua_pop(L, traceback == 0 ? 1 : 2);  // the error, and the handler
        return 0;
    }

    int ret = 0;
    if (lua_isnumber(L, -1))
        ret = static_cast<int>(lua_tointeger(L, -1));
    else if (lua_isboolean(L, -1))
        ret = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (traceback)
        lua_pop(L, 1);
    return ret;
}

int CCLuaStack::lua_loadChunksFromZIP(lua_State* L)
{
    if (lua_gettop(L) < 1)
    {
        CCLog("lua_loadChunksFromZIP() - invalid arguments");
        return 0;
    }
    const char* name = lua_tostring(L, -1);
    if (!name)
    {
        CCLog("lua_loadChunksFromZIP() - invalid arguments");
        lua_settop(L, 0);
        lua_pushboolean(L, 0);
        return 1;
    }
    const std::string zipFilename = name;
    lua_settop(L, 0);

    CCLuaStack* stack = owner(L);
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    const std::string zipFilePath = utils->fullPathForFilename(zipFilename.c_str());
    unsigned long size = 0;
    FileBuffer fileData(utils->getFileData(zipFilePath.c_str(), "rb", &size));

    // The archive reads these bytes in place: they outlive it on every path below.
    MallocBuffer decrypted;
    const unsigned char* zipBytes = fileData.get();
    unsigned long zipSize = size;
    const bool isSigned =
        stack && fileData && stack->isSigned(reinterpret_cast<const char*>(fileData.get()), size);
    // The entries of a signed archive, or of one the game ships, may be precompiled.
    const bool precompiled =
        isSigned
        || (fileData && shipsWithGame(zipFilePath, reinterpret_cast<const char*>(fileData.get()), size));
    if (isSigned)
    {
        xxtea_long plainLength = 0;
        decrypted.reset(reinterpret_cast<char*>(xxtea_decrypt(
            fileData.get() + stack->m_xxteaSignLength,
            static_cast<xxtea_long>(size - stack->m_xxteaSignLength),
            reinterpret_cast<const unsigned char*>(stack->m_xxteaKey),
            static_cast<xxtea_long>(stack->m_xxteaKeyLength), &plainLength)));
        fileData.reset();
        zipBytes = reinterpret_cast<const unsigned char*>(decrypted.get());
        zipSize = decrypted ? plainLength : 0;
    }

    // Declared after the bytes: the archive is gone before they are freed.
    ScopedPool pool;
    CCZipFile* zip = zipBytes && zipSize > 0 ? CCZipFile::createWithBuffer(zipBytes, zipSize) : nullptr;
    if (!zip)
    {
        CCLog("lua_loadChunksFromZIP() - not found or invalid zip file: %s", zipFilePath.c_str());
        lua_pushboolean(L, 0);
        return 1;
    }

    CCLogDebug("lua_loadChunksFromZIP() - load zip file: %s%s", zipFilePath.c_str(), isSigned ? "*" : "");
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    int count = 0;
    if (lua_istable(L, -1))
    {
        for (std::string entry = zip->getFirstFilename(); !entry.empty(); entry = zip->getNextFilename())
        {
            unsigned long entrySize = 0;
            FileBuffer bytes(zip->getCurrentFileData(&entrySize));
            if (!bytes || entrySize == 0)
                continue;
            if (lua_loadbuffer(L, reinterpret_cast<const char*>(bytes.get()), static_cast<int>(entrySize),
                               entry.c_str(), precompiled)
                == 0)
            {
                lua_setfield(L, -2, entry.c_str());
                ++count;
            }
            else
            {
                lua_pop(L, 1);
            }
        }
    }
    CCLogDebug("lua_loadChunksFromZIP() - loaded chunks count: %d", count);
    lua_pop(L, 2);
    lua_pushboolean(L, 1);
    return 1;
}

NS_CC_END
