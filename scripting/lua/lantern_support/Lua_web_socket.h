#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_WEB_SOCKET_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUA_WEB_SOCKET_H

#include <map>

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
 * registered for its kind. The handler ids belong to the socket, which releases an id when it
 * is replaced or unregistered and all of them when it dies.
 */
class LuaWebSocket : public extension::WebSocket::Delegate, public extension::WebSocket
{
public:
    /** Longest binary message a script may build from a table. */
    static const int kMaxTableMessageLength = static_cast<int>(extension::WebSocket::kMaxMessageSize);

    /** Forgets the handlers first and closes, so that the client's own close calls no script. */
    ~LuaWebSocket() override;

    void onOpen(extension::WebSocket* ws) override;
    void onMessage(extension::WebSocket* ws, const extension::WebSocket::Data& data) override;
    void onClose(extension::WebSocket* ws) override;
    void onError(extension::WebSocket* ws, const extension::WebSocket::ErrorCode& error) override;

    void registerScriptHandler(int handler, int kind);
    void unregisterScriptHandler(int kind);
    /** The handler id stored for the kind, or -1. */
    int getScriptHandler(int kind) const;
    /** Releases every handler: no script hears of the socket after. */
    void releaseHandlers();

private:
    void callHandler(int kind, const char* text);
    static void releaseHandler(int handler);

    std::map<int, int> m_handlers;
};

/** Registers the Lua class WebSocket and its constants. */
int luab_web_socket_open(lua_State* L);

NS_CC_END

#endif
