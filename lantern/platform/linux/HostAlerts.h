#ifndef LANTERN_PLATFORM_LINUX_HOSTALERTS_H
#define LANTERN_PLATFORM_LINUX_HOSTALERTS_H

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lantern {
namespace host {

/** Alert views of the host: each alert is logged and recorded; when a window exists the
 *  shell installs a presenter that shows it as a dialog. Showing never waits for the user. */
class HostAlerts
{
public:
    struct Alert
    {
        std::string title;
        std::string message;
    };
    using Presenter = std::function<void(const Alert&)>;

    static HostAlerts& shared();

    void show(const std::string& title, const std::string& message);
    void setPresenter(Presenter presenter);

    std::vector<Alert> shown() const;
    void clear();

private:
    HostAlerts() = default;
    mutable std::mutex m_mutex;
    std::vector<Alert> m_shown;
    Presenter m_presenter;
};

}  // namespace host
}  // namespace lantern

#endif
