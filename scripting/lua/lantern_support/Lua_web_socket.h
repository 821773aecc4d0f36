#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_WEB_SOCKET_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_WEB_SOCKET_H

#include "lua.hpp"

#include "extensions/network/WebSocket.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Handler kinds of a script's WebSocket. */
enum
{
    kWebSocketScriptHandlerOpen = 0,
    kWebSocketScriptHandlerMessage = 1,
    kWebSocketScriptHandlerClose = 2,
    kWebSocketScriptHandlerError = 3,
};

/**
 * The WebSocket client of a script, its own delegate: each notification calls the Lua function
 * registered for its kind. The functions are kept in the socket's userdata (its peer table), not
 * under registry ids: a handler that captures its socket makes a cycle the collector sees, so a
 * socket the script no longer reaches is collected even so.
 */
class LuaWebSocket : public extension::WebSocket::Delegate, public extension::WebSocket
{
public:
    /** Longest binary message a script may build from a table. */
    static const int kMaxTableMessageLength = static_cast<int>(extension::WebSocket::kMaxMessageSize);

    /** Silences the handlers first and closes, so that the client's own close calls no script. */
    ~LuaWebSocket() override;

    void onOpen(extension::WebSocket* ws) override;
    void onMessage(extension::WebSocket* ws, const extension::WebSocket::Data& data) override;
    void onClose(extension::WebSocket* ws) override;
    void onError(extension::WebSocket* ws, const extension::WebSocket::ErrorCode& error) override;

    /** Ties the socket to its userdata at `index` in L: the handlers are looked up there. */
    void bind(lua_State* L, int index);
    /** Stores the function at `function` as the handler of the kind in the userdata at `self`. */
    static void registerScriptHandler(lua_State* L, int self, int function, int kind);
    static void unregisterScriptHandler(lua_State* L, int self, int kind);
    /** Unties the socket from its userdata, whose peer holds the handlers: no script hears of
     *  the socket after. */
    void releaseHandlers(lua_State* L);

private:
    /** Pushes the handler of the kind and answers true, or pushes nothing and answers false. */
    bool pushHandler(int kind);
    /** Calls the handler of the kind with the text (its length, or -1 up to its zero byte). */
    void callHandler(int kind, const char* text, int length = -1);

    lua_State* m_L = nullptr;  // null once the handlers are released
};

/** Registers the Lua class WebSocket and its constants. */
int luab_web_socket_open(lua_State* L);

NS_CC_END

#endif
