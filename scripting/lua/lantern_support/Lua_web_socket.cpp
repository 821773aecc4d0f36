/*
 * Makes web sockets usable from Lua and brings their events back to Lua functions. A socket's
 * functions sit in a table inside its userdata's peer, and a weak registry table leads from the
 * native socket to that userdata, so the registry does not keep the userdata alive. An event
 * passes through pushHandler, which follows both tables, and runs on the engine's stack. A socket
 * has to be bound before its events can reach Lua, and releaseHandlers cuts that link before the
 * socket is disposed of.
 */
#include "scripting/lua/lantern_support/Lua_web_socket.h"

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"

NS_CC_BEGIN

using extension::WebSocket;

namespace {

// Registry key of the table (weak values) from each socket to its userdata.
char kSocketsKey;
// Key, in a socket userdata's peer, of the table from handler kind to function.
char kHandlersKey;

/** Pushes the table from sockets to their userdata, made on first use. */
void pushSockets(lua_State* L)
{
    // The address of the static variable is the key, so it cannot clash with a string key or
    // another variable's address.
    lua_pushlightuserdata(L, &kSocketsKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    // Weak values let the collector take a userdata that scripts have dropped; a strong entry here
    // would keep it for as long as the state lives.
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &kSocketsKey);
    // rawset consumes this copy, and the table itself stays on the stack for the caller.
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

/** Pushes the peer of the userdata at `self`, made when `make` and it has none; pushes nothing
 *  and answers false otherwise. */
bool pushPeer(lua_State* L, int self, bool make)
{
    lua_getfenv(L, self);
    // The registry as environment counts as having no peer; handlers stored there would be shared
    // between sockets.
    if (lua_istable(L, -1) && !lua_rawequal(L, -1, LUA_REGISTRYINDEX))
        return true;
    lua_pop(L, 1);
    if (!make)
        return false;
    lua_newtable(L);
    // setfenv consumes the copy and leaves the new peer on top.
    lua_pushvalue(L, -1);
    lua_setfenv(L, self);
    return true;
}

/** Pushes the handler table of the userdata at `self` (made when `make`), as pushPeer does. */
bool pushHandlers(lua_State* L, int self, bool make)
{
    // A relative index would shift with the pushes below, so it is made absolute first: with five
    // values on the stack, -1 becomes 5.
    self = self < 0 ? lua_gettop(L) + self + 1 : self;
    if (!pushPeer(L, self, make))
        return false;
    lua_pushlightuserdata(L, &kHandlersKey);
    lua_rawget(L, -2);
    if (lua_istable(L, -1))
    {
        // Takes the peer out from beneath, so that the caller finds one pushed value, the handler
        // table.
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    if (!make)
    {
        lua_pop(L, 1);
        return false;
    }
    lua_newtable(L);
    lua_pushlightuserdata(L, &kHandlersKey);
    lua_pushvalue(L, -2);
    // The stack holds peer, handlers, key, handlers, so -4 is the peer.
    lua_rawset(L, -4);
    lua_remove(L, -2);
    return true;
}

}  // namespace

LuaWebSocket::~LuaWebSocket()
{
    // Cleared before closing, so that an event raised by close() finds no Lua state and is
    // dropped.
    m_L = nullptr;
    close();
}

void LuaWebSocket::bind(lua_State* L, int index)
{
    // Made absolute before pushSockets moves the top.
    index = index < 0 ? lua_gettop(L) + index + 1 : index;
    pushSockets(L);
    lua_pushlightuserdata(L, this);
    lua_pushvalue(L, index);
    // The entry maps this socket's address to its userdata, which is how pushHandler finds the
    // handlers later.
    lua_rawset(L, -3);
    lua_pop(L, 1);
    m_L = L;
}

void LuaWebSocket::registerScriptHandler(lua_State* L, int self, int function, int kind)
{
    function = function < 0 ? lua_gettop(L) + function + 1 : function;
    pushHandlers(L, self, true);
    lua_pushvalue(L, function);
    // One function is kept per kind, so registering a kind again replaces the earlier function.
    lua_rawseti(L, -2, kind);
    lua_pop(L, 1);
}

void LuaWebSocket::unregisterScriptHandler(lua_State* L, int self, int kind)
{
    // On false nothing was pushed, so there is nothing to pop, and no table is made just to remove
    // from it.
    if (!pushHandlers(L, self, false))
        return;
    lua_pushnil(L);
    lua_rawseti(L, -2, kind);
    lua_pop(L, 1);
}

void LuaWebSocket::releaseHandlers(lua_State* L)
{
    pushSockets(L);
    lua_pushlightuserdata(L, this);
    // Storing nil removes the entry. The key is a bare address, which a later socket may get
    // again.
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    // From here on callHandler and onMessage return early for this socket.
    m_L = nullptr;
}

// Leaves either the function alone on the stack and answers true, or the stack as it was and
// answers false. Callers count on this when they check how many values were pushed.
bool LuaWebSocket::pushHandler(int kind)
{
    lua_State* L = m_L;
    if (!L)
        return false;
    const int top = lua_gettop(L);
    pushSockets(L);
    lua_pushlightuserdata(L, this);
    lua_rawget(L, -2);
    // A socket whose userdata is being collected has none here any more.
    if (lua_isuserdata(L, -1) && pushHandlers(L, -1, false))
    {
        lua_rawgeti(L, -1, kind);
        if (lua_isfunction(L, -1))
        {
            // Moves the function down over the sockets table and drops the rest. With top at 3,
            // the table is at 4, the userdata at 5, the handlers at 6 and the function at 7; the
            // function ends up at 4, the new top.
            lua_replace(L, top + 1);
            lua_settop(L, top + 1);
            return true;
        }
    }
    lua_settop(L, top);
    return false;
}

void LuaWebSocket::callHandler(int kind, const char* text, int length)
{
    if (!m_L || !CCScriptEngineManager::sharedManager()->getScriptEngine())
        return;
    CCLuaStack* stack = CCLuaEngine::defaultEngine()->getLuaStack();
    // The function and its arguments must be pushed on the state the socket was bound to, so the
    // event is dropped when the engine runs another one.
    if (stack->getLuaState() != m_L)
        return;
    // The handler and its argument, built together.
    if (stack->push([&](CCLuaPushScope& lua) {
            // A negative length means that the text ends at its first zero byte. Without a handler
            // nothing is pushed, the count is not 2 and no call is made.
            if (pushHandler(kind))
                lua.pushString(text, length < 0 ? static_cast<int>(std::strlen(text)) : length);
        }) == 2)
    {
        stack->executeFunction(1);
    }
}

void LuaWebSocket::onOpen(WebSocket*)
{
    callHandler(kWebSocketScriptHandlerOpen, "");
}

void LuaWebSocket::onMessage(WebSocket*, const WebSocket::Data& data)
{
    if (!data.isBinary)
    {
        // The whole text, zero bytes included.
        callHandler(kWebSocketScriptHandlerMessage, data.bytes ? data.bytes : "",
                    data.bytes ? static_cast<int>(data.len) : 0);
        return;
    }
    if (!m_L || !CCScriptEngineManager::sharedManager()->getScriptEngine())
    {
        return;
    }
    CCLuaStack* stack = CCLuaEngine::defaultEngine()->getLuaStack();
    if (stack->getLuaState() != m_L)
    {
        return;
    }
    // Three values are the function, the bytes and their count; any other number means there was
    // no handler to call.
    if (stack->push([&](CCLuaPushScope& lua) {
            if (!pushHandler(kWebSocketScriptHandlerMessage))
                return;
            const int length = static_cast<int>(data.len);
            lua.pushString(data.bytes ? data.bytes : "", data.bytes ? length : 0);
            // Text messages come with one argument, so this second one lets a handler tell a
            // binary message from a text.
            lua.pushInt(length);
        }) == 3)
    {
        stack->executeFunction(2);
    }
}

void LuaWebSocket::onClose(WebSocket*)
{
    callHandler(kWebSocketScriptHandlerClose, "");
}

void LuaWebSocket::onError(WebSocket*, const WebSocket::ErrorCode& error)
{
    // Lua gets the error as a word; a code other than these two is reported as "unknown".
    callHandler(kWebSocketScriptHandlerError, error == WebSocket::kErrorTimeout             ? "timeout"
                                              : error == WebSocket::kErrorConnectionFailure ? "connection"
                                                                                            : "unknown");
}

namespace {

const char* const kType = "WebSocket";

/** The Lua string at the index, zero bytes included. */
std::string wholeString(lua_State* L, int index)
{
    // lua_tolstring gives null for a value that is neither a string nor a number, which becomes an
    // empty string here.
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

/** A new socket for the URL, pushed as a WebSocket that Lua owns. Text that cannot go into the
 *  opening handshake raises, naming the call. */
int pushNewSocket(lua_State* L, const char* call, const std::string& url, const std::vector<std::string>* protocols)
{
    // Checked before a socket exists, so that a refusal leaves nothing to free.
    if (const char* refused = WebSocket::refusedHandshakeText(url, protocols))
    {
        const std::string message = std::string("WebSocket:") + call + "() - " + refused;
        luab_error(L, message.c_str(), nullptr);
    }
    std::unique_ptr<LuaWebSocket> socket(new LuaWebSocket());
    // A failed set-up leaves the socket connecting; the script finds out through its handlers.
    socket->init(*socket, url, protocols);
    // The userdata stays on top through the next two calls: it is registered for collection, then
    // bound at -1, and is finally the one result.
    luab_pushusertype(L, socket.get(), kType);
    luab_register_gc(L, lua_gettop(L));
    socket->bind(L, -1);
    // Lua owns the socket now, and collect disposes of it, so the pointer lets go without
    // deleting.
    socket.release();
    return 1;
}

int create00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertable(L, 1, kType, 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        // Null stands for no protocol list at all, as opposed to an empty one.
        return pushNewSocket(L, "create", wholeString(L, 2), nullptr);
    }
    luab_functionerror(L, "create", &err);
    return 0;
}

int createByAProtocol00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertable(L, 1, kType, 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isstring(L, 3, 0, &err) &&
        luab_isnoobj(L, 4, &err))
    {
        // The single protocol travels as a list of one, so that it takes the same path as an
        // array.
        const std::vector<std::string> protocols{wholeString(L, 3)};
        return pushNewSocket(L, "createByAProtocol", wholeString(L, 2), &protocols);
    }
    luab_functionerror(L, "createByAProtocol", &err);
    return 0;
}

int createByProtocolArray00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertable(L, 1, kType, 0, &err) && luab_isstring(L, 2, 0, &err) &&
        luab_isusertype(L, 3, "CCArray", 0, &err) && luab_isnoobj(L, 4, &err))
    {
        std::vector<std::string> protocols;
        auto* array = static_cast<CCArray*>(static_cast<CCObject*>(luab_tousertype(L, 3, nullptr)));
        if (array)
        {
            // The order of the array is kept, and elements that are not a CCString are skipped. A
            // null array gives an empty list.
            for (unsigned int i = 0; i < array->count(); ++i)
            {
                if (auto* name = dynamic_cast<CCString*>(array->objectAtIndex(i)))
                {
                    protocols.push_back(name->m_sString);
                }
            }
        }
        return pushNewSocket(L, "createByProtocolArray", wholeString(L, 2), &protocols);
    }
    luab_functionerror(L, "createByProtocolArray", &err);
    return 0;
}

int getReadyState00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, kType, 0, &err) && luab_isnoobj(L, 2, &err))
    {
        LuaWebSocket* self = luab_objectat<LuaWebSocket, LuaWebSocket>(L, 1);
        // A userdata without a socket answers -1 instead of being dereferenced.
        luab_pushnumber(L, self ? self->getReadyState() : -1);
        return 1;
    }
    luab_functionerror(L, "getReadyState", &err);
    return 0;
}

int sendTextMsg00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, kType, 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        // The whole string, zero bytes included, as the binary path takes it.
        size_t length = 0;
        const char* text = luab_tostring(L, 2, nullptr) ? lua_tolstring(L, 2, &length) : nullptr;
        LuaWebSocket* self = luab_liveself<LuaWebSocket, LuaWebSocket>(L, "sendTextMsg");
        // An empty string sends nothing.
        if (text && length > 0)
        {
            self->send(std::string(text, length));
        }
        return 0;
    }
    luab_functionerror(L, "sendTextMsg", &err);
    return 0;
}

int sendBinaryStringMsg00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, kType, 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        size_t length = 0;
        const char* bytes = luab_tostring(L, 2, nullptr) ? lua_tolstring(L, 2, &length) : nullptr;
        LuaWebSocket* self = luab_liveself<LuaWebSocket, LuaWebSocket>(L, "sendBinaryStringMsg");
        if (bytes && length > 0)
        {
            // The argument type picks the overload: raw bytes and a length here, a std::string in
            // sendTextMsg.
            self->send(reinterpret_cast<const unsigned char*>(bytes), static_cast<unsigned int>(length));
        }
        return 0;
    }
    luab_functionerror(L, "sendBinaryStringMsg", &err);
    return 0;
}

int sendBinaryMsg00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, kType, 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luabfix_istable(L, 2, "LUA_TABLE", 0, &err) && luab_isnumber(L, 3, 0, &err) && luab_isnoobj(L, 4, &err))
    {
        const int length = luab_num_int(luab_tonumber(L, 3, 0));
        LuaWebSocket* self = luab_liveself<LuaWebSocket, LuaWebSocket>(L, "sendBinaryMsg");
        // A length of zero or less sends nothing, as an empty string does in the other send calls.
        if (length < 1)
        {
            return 0;
        }
        // The limit is tested before the buffer is allocated, because the length is whatever
        // number the script passed and need not match the table.
        if (length > LuaWebSocket::kMaxTableMessageLength)
        {
            const std::string message = "WebSocket:sendBinaryMsg() - length " + std::to_string(length) +
                                        " above the limit of " +
                                        std::to_string(LuaWebSocket::kMaxTableMessageLength) + " bytes";
            luab_error(L, message.c_str(), nullptr);
        }
        std::vector<unsigned char> bytes(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i)
        {
            // Lua tables count from 1, so byte 0 comes from entry 1. A missing entry reads as nil,
            // which lua_tonumber turns into 0.
            lua_rawgeti(L, 2, i + 1);
            // Keeps the low eight bits: 255 stays 255, 256 becomes 0, 300 becomes 44 and -1
            // becomes 255.
            bytes[i] = static_cast<unsigned char>(static_cast<unsigned int>(luab_num_int(lua_tonumber(L, -1))) & 0xFFu);
            // Popped every round, or a long message would overflow the Lua stack.
            lua_pop(L, 1);
        }
        self->send(bytes.data(), static_cast<unsigned int>(length));
        return 0;
    }
    luab_functionerror(L, "sendBinaryMsg", &err);
    return 0;
}

int close00(lua_State* L)
{
    luab_selfonly<LuaWebSocket, LuaWebSocket>(L, kType, "close")->close();
    return 0;
}

int registerScriptHandler00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, kType, 0, &err) && !luab_isvaluenil(L, 2, &err) &&
        luabfix_isfunction(L, 2, "LUA_FUNCTION", 0, &err) && luab_isnumber(L, 3, 0, &err) && luab_isnoobj(L, 4, &err))
    {
        const int kind = luab_num_int(luab_tonumber(L, 3, 0));
        // Called for its check of self alone. The function is stored with the userdata at index 1,
        // not in the native object.
        luab_liveself<LuaWebSocket, LuaWebSocket>(L, "registerScriptHandler");
        LuaWebSocket::registerScriptHandler(L, 1, 2, kind);
        return 0;
    }
    luab_functionerror(L, "registerScriptHandler", &err);
    return 0;
}

int unregisterScriptHandler00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, kType, 0, &err) && luab_isnumber(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        const int kind = luab_num_int(luab_tonumber(L, 2, 0));
        // Again just the check of self; removing a kind that was not registered changes nothing.
        luab_liveself<LuaWebSocket, LuaWebSocket>(L, "unregisterScriptHandler");
        LuaWebSocket::unregisterScriptHandler(L, 1, kind);
        return 0;
    }
    luab_functionerror(L, "unregisterScriptHandler", &err);
    return 0;
}

// The collection never waits for the peer: the close goes on on the socket's worker.
void collect(lua_State* L, void* object)
{
    auto* socket = static_cast<LuaWebSocket*>(object);
    // Unbound first: the socket may still be closing after its userdata is gone, and its late
    // events must not reach Lua.
    socket->releaseHandlers(L);
    WebSocket::dispose(socket);
}

}  // namespace

int luab_web_socket_open(lua_State* L)
{
    luab_open(L);
    luab_usertype(L, kType);
    luab_usertype(L, "CCArray");
    luabfix_add_type_mapping(typeid(WebSocket), kType);
    // A null name stands for the global table, so the constants and the class below become
    // globals.
    luab_module(L, nullptr, 0);
    luab_beginmodule(L, nullptr);
    luab_constant(L, "kStateConnecting", WebSocket::kStateConnecting);
    luab_constant(L, "kStateOpen", WebSocket::kStateOpen);
    luab_constant(L, "kStateClosing", WebSocket::kStateClosing);
    luab_constant(L, "kStateClosed", WebSocket::kStateClosed);
    luab_constant(L, "kWebSocketScriptHandlerOpen", kWebSocketScriptHandlerOpen);
    luab_constant(L, "kWebSocketScriptHandlerMessage", kWebSocketScriptHandlerMessage);
    luab_constant(L, "kWebSocketScriptHandlerClose", kWebSocketScriptHandlerClose);
    luab_constant(L, "kWebSocketScriptHandlerError", kWebSocketScriptHandlerError);
    // Names collect as the class's collector, which the sockets registered by pushNewSocket depend
    // on for their disposal.
    luab_cclass(L, kType, kType, "", collect);
    luab_beginmodule(L, kType);
    luab_function(L, "create", create00);
    luab_function(L, "createByAProtocol", createByAProtocol00);
    luab_function(L, "createByProtocolArray", createByProtocolArray00);
    luab_function(L, "getReadyState", getReadyState00);
    luab_function(L, "sendTextMsg", sendTextMsg00);
    luab_function(L, "sendBinaryStringMsg", sendBinaryStringMsg00);
    luab_function(L, "sendBinaryMsg", sendBinaryMsg00);
    luab_function(L, "close", close00);
    luab_function(L, "registerScriptHandler", registerScriptHandler00);
    luab_function(L, "unregisterScriptHandler", unregisterScriptHandler00);
    // Closes the class and then the global module, in the reverse order of their opening.
    luab_endmodule(L);
    luab_endmodule(L);
    return 1;
}

NS_CC_END
