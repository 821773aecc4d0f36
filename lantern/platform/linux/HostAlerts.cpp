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
    show(Alert{title, message, {}}, nullptr);
}

void HostAlerts::show(const Alert& alert, ClickHandler onClick)
{
    Presenter presenter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back(alert);
        presenter = m_presenter;
        if (onClick)
        {
            m_waiting = alert;
            m_onClick = std::move(onClick);
        }
    }
    CCLog("alert: [%s] %s", alert.title.c_str(), alert.message.c_str());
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

bool HostAlerts::clickAlertButton(int index)
{
    ClickHandler onClick;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_onClick || index < 0 || static_cast<size_t>(index) >= m_waiting.buttons.size())
        {
            return false;
        }
        onClick.swap(m_onClick);
        m_waiting = Alert();
    }
    onClick(index);
    return true;
}

void HostAlerts::dismiss()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onClick = nullptr;
    m_waiting = Alert();
}

bool HostAlerts::hasWaitingAlert() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<bool>(m_onClick);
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
    m_onClick = nullptr;
    m_waiting = Alert();
}

}  // namespace host
}  // namespace lantern
