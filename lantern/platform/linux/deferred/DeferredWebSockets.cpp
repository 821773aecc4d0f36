// The WebSocket client library, opened on the first WebSocket.
#include <libwebsockets.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Built once, during the first call of a forwarder below. Threads that arrive while it is being
// built wait for it, so they all get the same library object.
LANTERN_DEFERRED_LIBRARY(lwsLibrary, LANTERN_SONAME_LWS)

}  // namespace

extern "C" {

// A libwebsockets function the player starts to call needs an entry here, or the link fails for
// want of its definition. The last list is pasted after real as the call's arguments, so its names
// must be those of the parameters, in the same order: lws_service(context, 10) ends in
// real(context, 10). Each address is a static of its own, set once even when two threads make the
// first call together.
LANTERN_DEFERRED(lwsLibrary, int, lws_callback_on_writable, (struct lws * wsi), (wsi))
LANTERN_DEFERRED(lwsLibrary, void, lws_cancel_service, (struct lws_context * context), (context))
LANTERN_DEFERRED(lwsLibrary, struct lws*, lws_client_connect_via_info, (const struct lws_client_connect_info* info), (info))
LANTERN_DEFERRED(lwsLibrary, void, lws_close_reason,
                 (struct lws * wsi, enum lws_close_status status, unsigned char* buf, size_t len),
                 (wsi, status, buf, len))
LANTERN_DEFERRED(lwsLibrary, void, lws_context_destroy, (struct lws_context * context), (context))
LANTERN_DEFERRED(lwsLibrary, void*, lws_context_user, (struct lws_context * context), (context))
LANTERN_DEFERRED(lwsLibrary, struct lws_context*, lws_create_context, (const struct lws_context_creation_info* info), (info))
LANTERN_DEFERRED(lwsLibrary, int, lws_frame_is_binary, (struct lws * wsi), (wsi))
LANTERN_DEFERRED(lwsLibrary, struct lws_context*, lws_get_context, (const struct lws* wsi), (wsi))
LANTERN_DEFERRED(lwsLibrary, int, lws_is_final_fragment, (struct lws * wsi), (wsi))
LANTERN_DEFERRED(lwsLibrary, size_t, lws_remaining_packet_payload, (struct lws * wsi), (wsi))
LANTERN_DEFERRED(lwsLibrary, int, lws_service, (struct lws_context * context, int timeout), (context, timeout))
LANTERN_DEFERRED(lwsLibrary, void, lws_set_log_level, (int level, void (*log_emit_function)(int, const char*)),
                 (level, log_emit_function))
LANTERN_DEFERRED(lwsLibrary, void, lws_sul_cancel, (lws_sorted_usec_list_t * sul), (sul))
LANTERN_DEFERRED(lwsLibrary, void, lws_sul_schedule,
                 (struct lws_context * context, int tsi, lws_sorted_usec_list_t* sul, sul_cb_t callback, lws_usec_t us),
                 (context, tsi, sul, callback, us))
LANTERN_DEFERRED(lwsLibrary, int, lws_write, (struct lws * wsi, unsigned char* buf, size_t len, enum lws_write_protocol protocol),
                 (wsi, buf, len, protocol))

}  // extern "C"
