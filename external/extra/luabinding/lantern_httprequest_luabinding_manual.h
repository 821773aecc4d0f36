#ifndef LANTERN_EXTERNAL_EXTRA_LUABINDING_LANTERN_HTTPREQUEST_LUABINDING_MANUAL_H
#define LANTERN_EXTERNAL_EXTRA_LUABINDING_LANTERN_HTTPREQUEST_LUABINDING_MANUAL_H

#include <lua.hpp>

/** CCHTTPRequest:setPOSTData(data): the body is the string's bytes, zero bytes included. */
int luab_lantern_httprequest_luabinding_CCHTTPRequest_setPOSTData00(lua_State* L);

#endif
