#include "platform/linux/HostAlerts.h"

#include "platform/CCCommon.h"

namespace lantern {
namespace host {

HostAlerts& HostAlerts::shared()
{
    static HostAlerts* s_instance = new HostAlerts();
    return *s_instance;
}

void HostAlerts::show(const std::string& title, const std::string& message)
{
    Alert alert{title, message};
    Presenter presenter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back(alert);
        presenter = m_presenter;
    }
    CCLog("alert: [%s] %s", title.c_str(), message.c_str());
    if (presenter)
    {
        presenter(alert);
    }
}

void HostAlerts::setPresenter(Presenter presenter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presenter = std::move(presenter);
}

std::vector<HostAlerts::Alert> HostAlerts::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

void HostAlerts::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown.clear();
}

}  // namespace host
}  // namespace lantern
