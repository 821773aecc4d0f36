#ifndef LANTERN_PLATFORM_LINUX_HOSTALERTS_H
#define LANTERN_PLATFORM_LINUX_HOSTALERTS_H

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lantern {
namespace host {

/** Alert views of the host: each alert is logged and recorded; the player installs a presenter
 *  that shows it as a dialog in a window, or answers it from a setting when headless. Showing
 *  never waits for the user. An alert with buttons waits for one click (clickAlertButton, from
 *  the presenter or a test), which reaches its click handler once on the calling thread. */
class HostAlerts
{
public:
    struct Alert
    {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        /** Given by show: a new one for every alert shown. */
        unsigned long id = 0;
    };
    using Presenter = std::function<void(const Alert&)>;
    using ClickHandler = std::function<void(int index)>;

    /** The setting that names the button answering an alert headless (LANTERN_ALERT_BUTTON). */
    static const char* const kAnswerButtonKey;

    static HostAlerts& shared();

    void show(const std::string& title, const std::string& message);
    /** Shows an alert whose click goes to the handler; it replaces an alert still waiting. */
    void show(const Alert& alert, ClickHandler onClick);
    void setPresenter(Presenter presenter);

    /** Clicks a button (counted from 0) of the alert waiting for a click, or only of the alert of
     *  that id when one is given; false when none waits or the index names no button. */
    bool clickAlertButton(int index, unsigned long id = 0);
    /** Drops the waiting alert without a click. */
    void dismiss();
    bool hasWaitingAlert() const;
    /** The alert of that id still waits for its click. */
    bool isWaiting(unsigned long id) const;

    /** Clicks the button kAnswerButtonKey names (0 when unset, or when it names no button) of the
     *  alert of that id, with one log line saying which; false when that alert no longer waits
     *  or has no button. */
    bool answerFromSetting(unsigned long id);
    /** The presenter without a window: an alert with a click handler is answered from the
     *  setting on the main loop's next turn. */
    static void answerOnNextTurn(const Alert& alert);

    std::vector<Alert> shown() const;
    void clear();

private:
    HostAlerts() = default;
    mutable std::mutex m_mutex;
    std::vector<Alert> m_shown;
    Presenter m_presenter;
    Alert m_waiting;
    ClickHandler m_onClick;
    unsigned long m_lastId = 0;
};

}  // namespace host
}  // namespace lantern

#endif
