/*
 * Runs one socket's worker thread and passes messages between it and the main thread through two
 * queues of owned WsMessage pointers. The worker repeats the socket's loop callback and appends
 * events for the main thread; update(), called each frame by the scheduler, hands them to the
 * socket and frees them. Messages for the worker travel through the other queue. On destruction
 * the delivery stops and the worker is joined before either queue is emptied.
 */
#include "extensions/network/WsThreadHelper.h"

#include <algorithm>
#include <memory>
#include <new>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/network/WebSocket.h"
#include "platform/CCCommon.h"

namespace lantern {
namespace extension {

WsThreadHelper::WsThreadHelper()
{
    // Frames can arrive before createThread() has set m_ws, so update() tests it for null.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    m_scheduled = true;
}

WsThreadHelper::~WsThreadHelper()
{
    stopDelivery();
    // The queues below are freed without their mutexes, which holds only once the worker can no
    // longer touch them.
    joinSubThread();
    for (WsMessage* msg : m_UIWsMessageQueue)
    {
        freeMessage(msg);
    }
    for (WsMessage* msg : m_subThreadWsMessageQueue)
    {
        freeMessage(msg);
    }
}

bool WsThreadHelper::createThread(WebSocket& ws)
{
    // Set before the thread starts, because the worker reads it at once and without a lock.
    m_ws = &ws;
    try
    {
        m_subThreadInstance =
            OwnedThread("WebSocket worker", WebSocket::kWorkerStackBytes, [this] { wsThreadEntryFunc(); });
    }
    catch (const std::system_error& e)
    {
        CCLog("[WebSocket] can not start the worker thread: %s", e.what());
        return false;
    }
    catch (const std::bad_alloc&)
    {
        CCLog("[WebSocket] can not start the worker thread: out of memory");
        return false;
    }
    return true;
}

void WsThreadHelper::joinSubThread()
{
    if (m_subThreadInstance.joinable())
    {
        m_subThreadInstance.join();
    }
}

void WsThreadHelper::stopDelivery()
{
    if (m_scheduled)
    {
        m_scheduled = false;
        // After the director's end (a socket closed at shutdown) its scheduler has let go already.
        if (CCDirector* director = CCDirector::existingDirector())
        {
            director->getScheduler()->unscheduleUpdateForTarget(this);
        }
    }
}

void WsThreadHelper::wsThreadEntryFunc()
{
    // An exception must not end the process from here: out of memory, the connection ends.
    try
    {
        m_ws->onSubThreadStarted();
        // A true result ends the loop; until then the worker stays here and joinSubThread()
        // blocks.
        while (!m_ws->onSubThreadLoop())
        {
        }
    }
    catch (const std::bad_alloc&)
    {
        m_ws->m_outOfMemory = true;
    }
    if (m_ws->m_outOfMemory)
    {
        m_ws->endOutOfMemory();
    }
    m_ws->onSubThreadEnded();
}

bool WsThreadHelper::sendMessageToUIThread(WsMessage* msg)
{
    const size_t bytes = payloadBytes(msg);
    std::lock_guard<std::mutex> lock(m_UIWsMessageQueueMutex);
    const bool message = msg->what == WsMessage::kMessage;
    // The byte test subtracts instead of adding, so a huge payload cannot overflow the sum. With a
    // limit of 100 and 70 queued, 30 bytes still fit and 31 are refused.
    if (message
        && (m_UIQueuedMessages >= WebSocket::kMaxQueuedMessages
            || bytes > WebSocket::kMaxQueuedBytes - m_UIQueuedBytes))
    {
        return false;
    }
    // From here the queue owns the message, and the main thread may free it as soon as the lock is
    // released.
    m_UIWsMessageQueue.push_back(msg);
    m_UIQueuedMessages += message ? 1 : 0;
    m_UIQueuedBytes += bytes;
    return true;
}

size_t WsThreadHelper::queuedToUI()
{
    std::lock_guard<std::mutex> lock(m_UIWsMessageQueueMutex);
    return m_UIWsMessageQueue.size();
}

void WsThreadHelper::sendMessageToSubThread(WsMessage* msg)
{
    std::lock_guard<std::mutex> lock(m_subThreadWsMessageQueueMutex);
    m_subThreadWsMessageQueue.push_back(msg);
}

bool WsThreadHelper::hasOutput()
{
    std::lock_guard<std::mutex> lock(m_subThreadWsMessageQueueMutex);
    return !m_subThreadWsMessageQueue.empty();
}

void WsThreadHelper::update(float)
{
    // What the worker queues from now on waits for the next frame.
    size_t due = 0;
    {
        std::lock_guard<std::mutex> lock(m_UIWsMessageQueueMutex);
        due = std::min(m_UIWsMessageQueue.size(), WebSocket::kMaxDeliveredPerFrame);
    }
    size_t delivered = 0;
    // A delegate that closes the socket stops the delivery, one that destroys it clears m_ws;
    // this helper lives on until the scheduler's pass ends.
    for (size_t i = 0; i < due && m_scheduled && m_ws; ++i)
    {
        WsMessage* msg = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_UIWsMessageQueueMutex);
            msg = m_UIWsMessageQueue.front();
            const size_t bytes = payloadBytes(msg);
            if (i > 0 && bytes > WebSocket::kMaxDeliveredBytesPerFrame - delivered)
            {
                break;
            }
            m_UIWsMessageQueue.pop_front();
            m_UIQueuedMessages -= msg->what == WsMessage::kMessage ? 1 : 0;
            m_UIQueuedBytes -= bytes;
            delivered += bytes;
        }
        // Frees the message after the callback, even if that throws. The mutex is already
        // released, so the callback may queue or count messages without a deadlock.
        std::unique_ptr<WsMessage, void (*)(WsMessage*)> owned(msg, &freeMessage);
        m_ws->onUIThreadReceiveMessage(msg);
    }
    // The order matters: once the worker has ended it adds nothing, so a queue found empty
    // afterwards is finally empty. Tested the other way round, a last event could slip in between.
    if (m_scheduled && m_ws && m_subThreadInstance.ended() && queuedToUI() == 0)
    {
        m_ws->onWorkerEnded();
    }
}

size_t WsThreadHelper::payloadBytes(const WsMessage* msg)
{
    const WebSocket::Data* data = static_cast<const WebSocket::Data*>(msg->obj);
    return msg->what == WsMessage::kMessage && data ? static_cast<size_t>(data->len) : 0;
}

void WsThreadHelper::freeMessage(WsMessage* msg)
{
    // These kinds carry a Data payload in obj; for the others only the entry itself is deleted.
    if (msg->what == WsMessage::kSendText || msg->what == WsMessage::kSendBinary
        || msg->what == WsMessage::kMessage)
    {
        freeData(static_cast<WebSocket::Data*>(msg->obj));
    }
    delete msg;
}

void WsThreadHelper::freeData(WebSocket::Data* data)
{
    if (data)
    {
        delete[] data->bytes;
        delete data;
    }
}

}  // namespace extension
}  // namespace lantern
