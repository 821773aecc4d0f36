#include "extensions/network/WsThreadHelper.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/network/WebSocket.h"

namespace lantern {
namespace extension {

WsThreadHelper::WsThreadHelper()
{
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    m_scheduled = true;
}

WsThreadHelper::~WsThreadHelper()
{
    stopDelivery();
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
    m_ws = &ws;
    try
    {
        m_subThreadInstance = OwnedThread("WebSocket worker", [this] { wsThreadEntryFunc(); });
    }
    catch (const std::system_error&)
    {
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
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    }
}

void WsThreadHelper::wsThreadEntryFunc()
{
    m_ws->onSubThreadStarted();
    while (!m_ws->onSubThreadLoop())
    {
    }
    m_ws->onSubThreadEnded();
}

void WsThreadHelper::sendMessageToUIThread(WsMessage* msg)
{
    std::lock_guard<std::mutex> lock(m_UIWsMessageQueueMutex);
    m_UIWsMessageQueue.push_back(msg);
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
    WsMessage* msg = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_UIWsMessageQueueMutex);
        if (m_UIWsMessageQueue.empty())
        {
            return;
        }
        msg = m_UIWsMessageQueue.front();
        m_UIWsMessageQueue.pop_front();
    }
    // The delegate may destroy the socket, and with it this helper.
    WebSocket* ws = m_ws;
    if (ws)
    {
        ws->onUIThreadReceiveMessage(msg);
    }
    freeMessage(msg);
}

void WsThreadHelper::freeMessage(WsMessage* msg)
{
    if (msg->what == WsMessage::kSendText || msg->what == WsMessage::kSendBinary
        || msg->what == WsMessage::kMessage)
    {
        WebSocket::Data* data = static_cast<WebSocket::Data*>(msg->obj);
        if (data)
        {
            delete[] data->bytes;
            delete data;
        }
    }
    delete msg;
}

}  // namespace extension
}  // namespace lantern
