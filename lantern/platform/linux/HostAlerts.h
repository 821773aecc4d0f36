#ifndef LANTERN_PLATFORM_LINUX_HOSTALERTS_H
#define LANTERN_PLATFORM_LINUX_HOSTALERTS_H

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lantern {
namespace host {

/** Alert views of the host: each alert is logged and recorded; when a window exists the
 *  shell installs a presenter that shows it as a dialog. Showing never waits for the user.
 *  An alert with buttons waits for one click (clickAlertButton, from the presenter or a test),
 *  which reaches its click handler once on the calling thread. */
class HostAlerts
{
public:
    struct Alert
    {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    using Presenter = std::function<void(const Alert&)>;
    using ClickHandler = std::function<void(int index)>;

    static HostAlerts& shared();

    void show(const std::string& title, const std::string& message);
    /** Shows an alert whose click goes to the handler; it replaces an alert still waiting. */
    void show(const Alert& alert, ClickHandler onClick);
    void setPresenter(Presenter presenter);

    /** Clicks a button (counted from 0) of the alert waiting for a click; false when none
     *  waits or the index names no button. */
    bool clickAlertButton(int index);
    /** Drops the waiting alert without a click. */
    void dismiss();
    bool hasWaitingAlert() const;

    std::vector<Alert> shown() const;
    void clear();

private:
    HostAlerts() = default;
    mutable std::mutex m_mutex;
    std::vector<Alert> m_shown;
    Presenter m_presenter;
    Alert m_waiting;
    ClickHandler m_onClick;
};

}  // namespace host
}  // namespace lantern

#endif
