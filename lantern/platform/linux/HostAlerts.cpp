/*
 * Records and logs each alert, hands it to the installed presenter and keeps at most one click
 * handler waiting. The mutex guards this state but is released before a presenter or handler runs,
 * so either may call back into this object. The id ties an answer to its alert: answerOnNextTurn
 * posts it to the main loop, and answerFromSetting checks that the same alert still waits before
 * clicking.
 */
#include "platform/linux/HostAlerts.h"

#include "platform/CCCommon.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSettings.h"

namespace lantern {
namespace host {

const char* const HostAlerts::kAnswerButtonKey = "alert.button";

HostAlerts& HostAlerts::shared()
{
    // Allocated and not deleted, so it stays usable while static objects are destroyed at exit.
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
    Alert shownAlert = alert;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids start at 1, which leaves 0 free to mean "whichever alert waits" in clickAlertButton.
        shownAlert.id = ++m_lastId;
        m_shown.push_back(shownAlert);
        presenter = m_presenter;
        // An alert without a handler leaves an earlier waiting alert in place.
        if (onClick)
        {
            m_waiting = shownAlert;
            m_onClick = std::move(onClick);
        }
    }
    CCLog("alert: [%s] %s", alert.title.c_str(), alert.message.c_str());
    if (presenter)
    {
        presenter(shownAlert);
    }
}

void HostAlerts::setPresenter(Presenter presenter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_presenter = std::move(presenter);
}

bool HostAlerts::clickAlertButton(int index, unsigned long id)
{
    ClickHandler onClick;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_onClick || (id != 0 && m_waiting.id != id) || index < 0
            || static_cast<size_t>(index) >= m_waiting.buttons.size())
        {
            return false;
        }
        // Emptying the handler under the lock makes a second click return false. Clearing before
        // the call also lets the handler show a new alert that is not wiped afterwards.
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

bool HostAlerts::isWaiting(unsigned long id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_onClick && m_waiting.id == id;
}

bool HostAlerts::answerFromSetting(unsigned long id)
{
    Alert alert;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_onClick || m_waiting.id != id)
        {
            return false;
        }
        alert = m_waiting;
    }
    if (alert.buttons.empty())
    {
        CCLog("alert: [%s] has no button to answer it", alert.title.c_str());
        return false;
    }
    HostSettings& settings = HostSettings::shared();
    const std::string named = settings.getString(kAnswerButtonKey);
    // The button count doubles as the fallback because it is out of range. With two buttons, 1
    // picks button 1, while 2 names none and becomes button 0.
    const unsigned long long asked = settings.getCount(kAnswerButtonKey, alert.buttons.size());
    const bool namesAButton = asked < alert.buttons.size();
    const int index = namesAButton ? static_cast<int>(asked) : 0;
    std::string from = "the default";
    if (!named.empty())
    {
        from = HostSettings::environmentName(kAnswerButtonKey) + " " + named;
        if (!namesAButton)
        {
            from += ", which names no button";
        }
    }
    CCLog("alert: [%s] answered by button %d \"%s\" (%s)", alert.title.c_str(), index,
          alert.buttons[static_cast<size_t>(index)].c_str(), from.c_str());
    // The lock was released in between, so the id is checked again in case the alert was replaced
    // or dismissed.
    return clickAlertButton(index, id);
}

void HostAlerts::answerOnNextTurn(const Alert& alert)
{
    const unsigned long id = alert.id;
    if (shared().isWaiting(id))
    {
        HostMainLoop::shared().post([id] { shared().answerFromSetting(id); });
    }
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
