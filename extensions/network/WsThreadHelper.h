#ifndef LANTERN_EXTENSIONS_NETWORK_WSTHREADHELPER_H
#define LANTERN_EXTENSIONS_NETWORK_WSTHREADHELPER_H

#include <atomic>
#include <list>
#include <mutex>

#include "cocoa/CCObject.h"
#include "extensions/network/WebSocket.h"
#include "support/OwnedThread.h"

namespace lantern {
namespace extension {

/** One entry of a socket's message queues. */
struct WsMessage
{
    enum Kind
    {
        kSendText = 0,
        kSendBinary = 1,
        kOpen = 2,
        kMessage = 3,
        kError = 4,
        kClose = 5,
    };
    unsigned int what = 0;
    void* obj = nullptr;
};

/**
 * The worker thread of one WebSocket, its queue to the worker and its queue to the main thread
 * (each under its own mutex), and the per-frame delivery of the events to the socket.
 */
class WsThreadHelper : public CCObject
{
public:
    WsThreadHelper();
    ~WsThreadHelper() override;

    bool createThread(WebSocket& ws);
    void quitSubThread() { m_needQuit = true; }
    bool needQuit() const { return m_needQuit; }
    void joinSubThread();
    /** Stops the per-frame delivery; queued events stay undelivered. */
    void stopDelivery();

    /** Appends to the queue to the main thread. A received message that would take the messages
     *  queued past WebSocket::kMaxQueuedMessages or kMaxQueuedBytes is refused: false, and the
     *  caller keeps it. The connection's other events always join, uncounted. */
    bool sendMessageToUIThread(WsMessage* msg);
    void sendMessageToSubThread(WsMessage* msg);

    /** Delivers, in order, what the queue to the main thread held when it was called, up to
     *  WebSocket::kMaxDeliveredPerFrame events and kMaxDeliveredBytesPerFrame bytes of messages
     *  (one message at least); the rest stays first in the queue for the next frame. */
    void update(float dt) override;
    size_t queuedToUI();

    /** The worker queue and its mutex, walked by the worker's writes. */
    std::list<WsMessage*>& subThreadQueue() { return m_subThreadWsMessageQueue; }
    std::mutex& subThreadMutex() { return m_subThreadWsMessageQueueMutex; }
    bool hasOutput();

private:
    void wsThreadEntryFunc();
    static void freeMessage(WsMessage* msg);
    /** Frees a message's payload and its bytes (null is nothing). */
    static void freeData(WebSocket::Data* data);
    /** The payload bytes a queued message holds. */
    static size_t payloadBytes(const WsMessage* msg);

    std::list<WsMessage*> m_UIWsMessageQueue;
    std::list<WsMessage*> m_subThreadWsMessageQueue;
    // The received messages in the queue to the main thread (its other events not counted), and
    // their payload bytes.
    size_t m_UIQueuedMessages = 0;
    size_t m_UIQueuedBytes = 0;
    std::mutex m_UIWsMessageQueueMutex;
    std::mutex m_subThreadWsMessageQueueMutex;
    OwnedThread m_subThreadInstance;
    WebSocket* m_ws = nullptr;
    std::atomic<bool> m_needQuit{false};
    bool m_scheduled = false;

    friend class WebSocket;
};

}  // namespace extension
}  // namespace lantern

#endif
