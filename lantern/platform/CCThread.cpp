/*
 * Keeps at most one marker allocation per CCThread, replaced on each createAutoreleasePool call
 * and deleted with the object.
 */
#include "platform/CCThread.h"

NS_CC_BEGIN

namespace {
struct HostPool
{
};
}

CCThread::~CCThread()
{
    delete static_cast<HostPool*>(m_pAutoreasePool);
}

void CCThread::createAutoreleasePool()
{
    delete static_cast<HostPool*>(m_pAutoreasePool);
    m_pAutoreasePool = new HostPool();
}

NS_CC_END
