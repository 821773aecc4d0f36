/*
 * Binds setPOSTData for scripts: it checks the arguments, resolves the request object and passes
 * on the string with its length, or reports a Lua error when the arguments do not fit.
 */
#include "external/extra/luabinding/lantern_httprequest_luabinding_manual.h"

#include "external/extra/network/CCHTTPRequest.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_manual.h"

int luab_lantern_httprequest_luabinding_CCHTTPRequest_setPOSTData00(lua_State* L)
{
    luab_CheckError err;
    if (luab_isusertype(L, 1, "CCHTTPRequest", 0, &err) && luab_isstring(L, 2, 0, &err) && luab_isnoobj(L, 3, &err))
    {
        const char* data = luab_tostring(L, 2, nullptr);
        auto* self = luab_liveself<lantern::extra::CCHTTPRequest>(L, "setPOSTData");
        size_t length = 0;
        if (data)
        {
            // Lua's own length is used because strlen would stop at an inner zero byte.
            lua_tolstring(L, 2, &length);
        }
        self->setPOSTData(data, length);
        return 0;
    }
    luab_functionerror(L, "setPOSTData", &err);
    return 0;
}
