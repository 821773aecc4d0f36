#include "platform/linux/view/SDLAlertDialog.h"

#include <SDL.h>

#include <vector>

#include "platform/CCCommon.h"
#include "platform/linux/HostMainLoop.h"

NS_CC_BEGIN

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
        if (!answerable)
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

int SDLAlertDialog::run(const host::HostAlerts::Alert& alert)
{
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
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.title = alert.title.c_str();
    data.message = alert.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int clicked = -1;
    if (SDL_ShowMessageBox(&data, &clicked) != 0)
    {
        CCLog("alert: [%s] can not be shown: %s", alert.title.c_str(), SDL_GetError());
        return -1;
    }
    return clicked < 0 ? 0 : clicked;
}

NS_CC_END
