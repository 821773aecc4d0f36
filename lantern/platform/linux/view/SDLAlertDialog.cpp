#include "platform/linux/view/SDLAlertDialog.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/linux/HostMainLoop.h"

NS_CC_BEGIN

namespace {

// The dialog's state that the process showing it shares with the player: the window system's
// dialog may be shown by a child process forked for it.
struct SharedDialogState
{
    std::atomic<pid_t> child{0};
    std::atomic<int> ending{0};
};

std::atomic<SharedDialogState*> s_shared{nullptr};
// A dialog is being shown: a fork now is the dialog's child.
std::atomic<bool> s_showing{false};
// A signal ended the run: no dialog is shown any more.
std::atomic<bool> s_ending{false};
pid_t s_player = 0;

void resetSignal(int sig)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(sig, &action, nullptr);
}

// In a child forked while a dialog is shown (only calls safe after a fork): it ends with the
// player, at a signal of its own, and at once when the player is ending already.
void inDialogChild()
{
    SharedDialogState* state = s_shared.load();
    if (!s_showing.load() || !state)
    {
        return;
    }
    resetSignal(SIGTERM);
    resetSignal(SIGINT);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != s_player)
    {
        _exit(1);
    }
    state->child.store(getpid());
    if (state->ending.load())
    {
        _exit(1);
    }
}

SharedDialogState* sharedState()
{
    static SharedDialogState* const state = [] {
        void* page = mmap(nullptr, sizeof(SharedDialogState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1,
                          0);
        if (page == MAP_FAILED)
        {
            return static_cast<SharedDialogState*>(nullptr);
        }
        s_player = getpid();
        SharedDialogState* made = new (page) SharedDialogState();
        s_shared.store(made);
        pthread_atfork(nullptr, nullptr, inDialogChild);
        return made;
    }();
    return state;
}

}  // namespace

void SDLAlertDialog::present(const host::HostAlerts::Alert& alert)
{
    host::HostMainLoop::shared().post([alert] {
        host::HostAlerts& alerts = host::HostAlerts::shared();
        const bool answerable = alerts.isWaiting(alert.id);
        if (!answerable && !alert.buttons.empty())
        {
            return;  // cancelled or replaced before its turn
        }
        const int index = run(alert);
        if (!answerable || index == kEnded)
        {
            return;
        }
        if (index < 0)
        {
            alerts.answerFromSetting(alert.id);
        }
        else
        {
            alerts.clickAlertButton(index, alert.id);
        }
    });
}

std::string SDLAlertDialog::body(const host::HostAlerts::Alert& alert)
{
    if (alert.title.empty())
    {
        return alert.message;
    }
    return alert.message.empty() ? alert.title : alert.title + "\n\n" + alert.message;
}

int SDLAlertDialog::run(const host::HostAlerts::Alert& alert)
{
    if (s_ending.load() || host::HostMainLoop::shared().quitRequested())
    {
        return kEnded;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < alert.buttons.size(); ++i)
    {
        buttons.push_back({0, static_cast<int>(i), alert.buttons[i].c_str()});
    }
    if (buttons.empty())
    {
        buttons.push_back({0, 0, "OK"});
    }
    buttons.front().flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const std::string text = body(alert);
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // No parent window: the window system's dialog counts a parent's position twice where no
    // window manager frames it, and places it apart from the game's window.
    data.title = alert.title.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int clicked = -1;
    SharedDialogState* state = sharedState();
    s_showing.store(true);
    const int shown = SDL_ShowMessageBox(&data, &clicked);
    s_showing.store(false);
    if (state)
    {
        state->child.store(0);
    }
    if (s_ending.load())
    {
        return kEnded;
    }
    if (shown != 0)
    {
        CCLog("alert: [%s] can not be shown: %s", alert.title.c_str(), SDL_GetError());
        return -1;
    }
    return clicked < 0 ? 0 : clicked;
}

void SDLAlertDialog::endForSignal()
{
    s_ending.store(true);
    SharedDialogState* state = s_shared.load();
    if (!state)
    {
        return;
    }
    state->ending.store(1);
    const pid_t child = state->child.load();
    if (child > 0)
    {
        kill(child, SIGKILL);
    }
}

NS_CC_END
