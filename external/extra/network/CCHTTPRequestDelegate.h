#ifndef LANTERN_EXTERNAL_EXTRA_NETWORK_CCHTTPREQUESTDELEGATE_H
#define LANTERN_EXTERNAL_EXTRA_NETWORK_CCHTTPREQUESTDELEGATE_H

namespace lantern {
namespace extra {

class CCHTTPRequest;

/** Told of a request's outcome on the main thread; never owned by the request. */
class CCHTTPRequestDelegate
{
public:
    virtual void requestFinished(CCHTTPRequest* request) {}
    virtual void requestFailed(CCHTTPRequest* request) {}

protected:
    ~CCHTTPRequestDelegate() = default;
};

}  // namespace extra
}  // namespace lantern

#endif
