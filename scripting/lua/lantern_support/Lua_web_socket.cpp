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

LuaWebSocket::~LuaWebSocket()
{
    releaseHandlers();
    close();
}

void LuaWebSocket::releaseHandlers()
{
    for (const auto& entry : m_handlers)
    {
        releaseHandler(entry.second);
    }
    m_handlers.clear();
}

void LuaWebSocket::releaseHandler(int handler)
{
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
    {
        engine->removeScriptHandler(handler);
    }
}

void LuaWebSocket::registerScriptHandler(int handler, int kind)
{
    auto it = m_handlers.find(kind);
    if (it != m_handlers.end())
    {
        if (it->second != handler)
        {
            releaseHandler(it->second);
        }
        it->second = handler;
        return;
    }
    m_handlers[kind] = handler;
}

void LuaWebSocket::unregisterScriptHandler(int kind)
{
    auto it = m_handlers.find(kind);
    if (it != m_handlers.end())
    {
        releaseHandler(it->second);
        m_handlers.erase(it);
    }
}

int LuaWebSocket::getScriptHandler(int kind) const
{
    auto it = m_handlers.find(kind);
    return it == m_handlers.end() ? -1 : it->second;
}

void LuaWebSocket::callHandler(int kind, const char* text)
{
    const int handler = getScriptHandler(kind);
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (handler != -1 && engine)
    {
        engine->executeEvent(handler, text, nullptr, nullptr);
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
        callHandler(kWebSocketScriptHandlerMessage, data.bytes ? data.bytes : "");
        return;
    }
    const int handler = getScriptHandler(kWebSocketScriptHandlerMessage);
    if (handler == -1)
    {
        return;
    }
    CCLuaStack* stack = CCLuaEngine::defaultEngine()->getLuaStack();
    if (!stack->pushFunctionByHandler(handler))
    {
        return;
    }
    const int length = static_cast<int>(data.len);
    stack->pushString(data.bytes ? data.bytes : "", data.bytes ? length : 0);
    stack->pushInt(length);
    stack->executeFunction(2);
}

void LuaWebSocket::onClose(WebSocket*)
{
    callHandler(kWebSocketScriptHandlerClose, "");
}

void LuaWebSocket::onError(WebSocket*, const WebSocket::ErrorCode& error)
{
    callHandler(kWebSocketScriptHandlerError, error == WebSocket::kErrorTimeout             ? "timeout"
                                              : error == WebSocket::kErrorConnectionFailure ? "connection"
                                                                                            : "unknown");
}

namespace {

const char* const kType = "WebSocket";

/** A new socket for the URL, pushed as a WebSocket that Lua owns. */
int pushNewSocket(lua_State* L, const std::string& url, const std::vector<std::string>* protocols)
{
    std::unique_ptr<LuaWebSocket> socket(new LuaWebSocket());
    // A failed set-up leaves the socket connecting; the script finds out through its handlers.
    socket->init(*socket, url, protocols);
    luab_pushusertype(L, socket.get(), kType);
    luab_register_gc(L, lua_gettop(L));
    socket.release();
    return 1;
}

int create00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertable(L, 1, kType, 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        return pushNewSocket(L, luab_tocppstring(L, 2, ""), nullptr);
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
        const std::vector<std::string> protocols{luab_tocppstring(L, 3, "")};
        return pushNewSocket(L, luab_tocppstring(L, 2, ""), &protocols);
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
            for (unsigned int i = 0; i < array->count(); ++i)
            {
                if (auto* name = dynamic_cast<CCString*>(array->objectAtIndex(i)))
                {
                    protocols.push_back(name->getCString());
                }
            }
        }
        return pushNewSocket(L, luab_tocppstring(L, 2, ""), &protocols);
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
        const char* text = luab_tostring(L, 2, nullptr);
        LuaWebSocket* self = luab_liveself<LuaWebSocket, LuaWebSocket>(L, "sendTextMsg");
        if (text && text[0] != '\0')
        {
            self->send(std::string(text));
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
        if (length < 1)
        {
            return 0;
        }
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
            lua_rawgeti(L, 2, i + 1);
            bytes[i] = static_cast<unsigned char>(static_cast<unsigned int>(luab_num_int(lua_tonumber(L, -1))) & 0xFFu);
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
        const int handler = luabfix_ref_function(L, 2, 0);
        const int kind = luab_num_int(luab_tonumber(L, 3, 0));
        LuaWebSocket* self = luab_objectat<LuaWebSocket, LuaWebSocket>(L, 1);
        if (!self)
        {
            luabfix_remove_function_by_refid(L, handler);
            luab_selferror(L, "registerScriptHandler");
        }
        self->registerScriptHandler(handler, kind);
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
        luab_liveself<LuaWebSocket, LuaWebSocket>(L, "unregisterScriptHandler")->unregisterScriptHandler(kind);
        return 0;
    }
    luab_functionerror(L, "unregisterScriptHandler", &err);
    return 0;
}

// The collection never waits for the peer: the close goes on on the socket's worker.
int collect(lua_State* L)
{
    LuaWebSocket* socket = luab_objectat<LuaWebSocket, LuaWebSocket>(L, 1);
    if (socket)
    {
        socket->releaseHandlers();
        WebSocket::dispose(socket);
    }
    return 0;
}

}  // namespace

int luab_web_socket_open(lua_State* L)
{
    luab_open(L);
    luab_usertype(L, kType);
    luab_usertype(L, "CCArray");
    luabfix_add_type_mapping(typeid(WebSocket), kType);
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
    luab_endmodule(L);
    luab_endmodule(L);
    return 1;
}

NS_CC_END
