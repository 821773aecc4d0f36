#include "platform/linux/view/SDLAlertDialog.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/CCCommon.h"
#include "platform/linux/HostImageBuffer.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostTextRenderer.h"
#include "support/ccUTF8.h"

NS_CC_BEGIN

namespace {

const int kPadding = 16;
// Between the texts and the row of buttons, and between buttons.
const int kGap = 8;
const int kMinWidth = 280;
const int kMaxTextWidth = 480;
const int kTitleSize = 15;
const int kTextSize = 13;
const int kButtonHeight = 28;
const int kButtonMinWidth = 72;
const int kLabelPadding = 12;
// How long the dialog's loop sleeps when no event is queued. It polls: in a blocking wait SDL
// sends its own wake-up, over a second display connection, to the newest window (the dialog);
// when the server takes that request after the dialog is destroyed, the X error ends the process.
const int kPollMilliseconds = 10;

// The main loop is ending (at a signal, say): no dialog stays, none is shown.
bool ending()
{
    return host::HostMainLoop::shared().quitRequested();
}

// The text in black, wrapped at the widest dialog's text; an empty text is an empty image.
bool renderText(const std::string& text, int size, host::HostImageBuffer* image)
{
    if (text.empty())
    {
        return true;
    }
    host::HostTextRenderer& renderer = host::HostTextRenderer::shared();
    int width = 0;
    int height = 0;
    host::HostTextStyle style;
    style.tintR = style.tintG = style.tintB = 0;
    const int topCentre = 0x13;
    return renderer.measure(text.c_str(), host::HostTextRenderer::kDefaultFamily, size, kMaxTextWidth, &width,
                            &height)
           && renderer.render(text.c_str(), width, height, topCentre, host::HostTextRenderer::kDefaultFamily, size,
                              style, image);
}

SDLAlertDialog::Box sizeOf(const host::HostImageBuffer& image)
{
    SDLAlertDialog::Box box;
    box.width = static_cast<int>(image.width);
    box.height = static_cast<int>(image.height);
    return box;
}

// Black on any colour blends the same with or without premultiplied alpha.
void blit(const host::HostImageBuffer& image, SDL_Surface* target, int x, int y)
{
    if (!image.pixels || image.width == 0 || image.height == 0)
    {
        return;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!source)
    {
        return;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_Rect to = {x, y, width, height};
    SDL_UpperBlit(source, nullptr, target, &to);
    SDL_FreeSurface(source);
}

void fill(SDL_Surface* target, const SDLAlertDialog::Box& box, Uint8 grey)
{
    SDL_Rect rect = {box.x, box.y, box.width, box.height};
    SDL_FillRect(target, &rect, SDL_MapRGB(target->format, grey, grey, grey));
}

struct Texts
{
    host::HostImageBuffer title;
    host::HostImageBuffer message;
    std::unique_ptr<host::HostImageBuffer[]> labels;
};

void draw(SDL_Window* window, const SDLAlertDialog::Layout& layout, const Texts& texts)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
    {
        return;
    }
    fill(surface, {0, 0, surface->w, surface->h}, 0xf0);
    blit(texts.title, surface, layout.title.x, layout.title.y);
    blit(texts.message, surface, layout.message.x, layout.message.y);
    for (size_t i = 0; i < layout.buttons.size(); ++i)
    {
        const SDLAlertDialog::Box& button = layout.buttons[i];
        fill(surface, button, 0x80);
        fill(surface, {button.x + 1, button.y + 1, button.width - 2, button.height - 2}, 0xdc);
        const host::HostImageBuffer& label = texts.labels[i];
        blit(label, surface, button.x + (button.width - static_cast<int>(label.width)) / 2,
             button.y + (button.height - static_cast<int>(label.height)) / 2);
    }
    SDL_UpdateWindowSurface(window);
}

int buttonAt(const SDLAlertDialog::Layout& layout, int x, int y)
{
    for (size_t i = 0; i < layout.buttons.size(); ++i)
    {
        const SDLAlertDialog::Box& b = layout.buttons[i];
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The game window's events that came while a dialog was up, for the event pump once it is
// gone: one of each kind, the latest, in their order, so that the last minimise or restore holds.
void keep(std::vector<SDL_Event>* kept, const SDL_Event& event)
{
    kept->erase(std::remove_if(kept->begin(), kept->end(),
                               [&](const SDL_Event& e) { return e.window.event == event.window.event; }),
                kept->end());
    kept->push_back(event);
}

// Until a button, Return, Escape or the dialog's close answers it, or the run ends. Input for
// other windows is dropped: the dialog is modal. A quit, or the close of the game's window
// (gameId, 0 for none), ends it unanswered; that and the game window's other events are kept for
// the game.
int waitForAnswer(SDL_Window* window, Uint32 gameId, const SDLAlertDialog::Layout& layout, const Texts& texts,
                  std::vector<SDL_Event>* kept)
{
    const Uint32 id = SDL_GetWindowID(window);
    const int last = static_cast<int>(layout.buttons.size()) - 1;
    draw(window, layout, texts);
    while (!ending())
    {
        SDL_Event event;
        if (!SDL_PollEvent(&event))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
            continue;
        }
        switch (event.type)
        {
        case SDL_QUIT:
            kept->push_back(event);
            return SDLAlertDialog::kEnded;
        case SDL_WINDOWEVENT:
            if (gameId != 0 && event.window.windowID == gameId)
            {
                keep(kept, event);
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                {
                    return SDLAlertDialog::kEnded;
                }
                break;
            }
            if (event.window.windowID != id)
            {
                break;
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                return 0;
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                draw(window, layout, texts);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT)
            {
                const int index = buttonAt(layout, event.button.x, event.button.y);
                if (index >= 0)
                {
                    return index;
                }
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.windowID != id)
            {
                break;
            }
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
            {
                return last;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE)
            {
                return 0;
            }
            break;
        default:
            break;
        }
    }
    return SDLAlertDialog::kEnded;
}

// Runs the task on the main loop once the game's first frame is on the screen (at once when no
// frame will be drawn: the game is in the background or ending). Posted work runs between frames,
// so a task posted later runs over the last frame drawn.
void postOverAFrame(std::function<void()> task)
{
    host::HostMainLoop::shared().post([task] {
        const host::HostMainLoop& loop = host::HostMainLoop::shared();
        if (loop.framesFired() == 0 && loop.hasFrameTimer() && !ending())
        {
            postOverAFrame(task);
            return;
        }
        task();
    });
}

}  // namespace

// The dialog stands over a frame of the game: one asked at start waits for the first frame rather
// than covering a window not drawn yet.
void SDLAlertDialog::present(const host::HostAlerts::Alert& alert)
{
    postOverAFrame([alert] {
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

SDLAlertDialog::Layout SDLAlertDialog::layout(const Box& title, const Box& message, const std::vector<Box>& labels,
                                              const Box& parent, const Box& screen)
{
    Layout layout;
    int buttonWidth = kButtonMinWidth;
    for (const Box& label : labels)
    {
        buttonWidth = std::max(buttonWidth, label.width + 2 * kLabelPadding);
    }
    const int count = static_cast<int>(labels.size());
    const int rowWidth = count * buttonWidth + std::max(0, count - 1) * kGap;
    const int width = std::max(kMinWidth, std::max(std::max(title.width, message.width), rowWidth) + 2 * kPadding);
    int y = kPadding;
    for (const auto& part : {std::make_pair(&title, &layout.title), std::make_pair(&message, &layout.message)})
    {
        *part.second = {(width - part.first->width) / 2, y, part.first->width, part.first->height};
        if (part.first->height > 0)
        {
            y += part.first->height + kGap;
        }
    }
    y += kGap;
    for (int i = 0; i < count; ++i)
    {
        layout.buttons.push_back({(width - rowWidth) / 2 + i * (buttonWidth + kGap), y, buttonWidth, kButtonHeight});
    }
    const int height = y + kButtonHeight + kPadding;
    const Box& over = parent.width > 0 && parent.height > 0 ? parent : screen;
    int x = over.x + (over.width - width) / 2;
    int top = over.y + (over.height - height) / 2;
    if (screen.width > 0 && screen.height > 0)
    {
        x = std::max(screen.x, std::min(x, screen.x + screen.width - width));
        top = std::max(screen.y, std::min(top, screen.y + screen.height - height));
    }
    layout.dialog = {x, top, width, height};
    return layout;
}

int SDLAlertDialog::run(const host::HostAlerts::Alert& alert)
{
    if (ending())
    {
        return kEnded;
    }
    std::vector<std::string> labels = alert.buttons;
    if (labels.empty())
    {
        labels.push_back("OK");
    }
    Texts texts;
    texts.labels.reset(new host::HostImageBuffer[labels.size()]);
    bool rendered =
        renderText(alert.title, kTitleSize, &texts.title) && renderText(alert.message, kTextSize, &texts.message);
    std::vector<Box> labelSizes;
    for (size_t i = 0; rendered && i < labels.size(); ++i)
    {
        rendered = renderText(labels[i], kTextSize, &texts.labels[i]);
        labelSizes.push_back(sizeOf(texts.labels[i]));
    }
    if (!rendered)
    {
        CCLog("alert: [%s] can not be shown: its text can not be drawn", alert.title.c_str());
        return -1;
    }

    SDL_Window* parent = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    Box parentBox;
    Box screen;
    if (parent)
    {
        SDL_GetWindowPosition(parent, &parentBox.x, &parentBox.y);
        SDL_GetWindowSize(parent, &parentBox.width, &parentBox.height);
    }
    const int display = parent ? std::max(0, SDL_GetWindowDisplayIndex(parent)) : 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0)
    {
        screen = {bounds.x, bounds.y, bounds.w, bounds.h};
    }
    const Layout placed = layout(sizeOf(texts.title), sizeOf(texts.message), labelSizes, parentBox, screen);

    // Drawn by the window system itself: no GL context of its own, the game's stays current.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window =
        SDL_CreateWindow(cc_utf8_sanitized(alert.title).c_str(), placed.dialog.x, placed.dialog.y, placed.dialog.width,
                         placed.dialog.height, SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!window || !SDL_GetWindowSurface(window))
    {
        CCLog("alert: [%s] can not be shown: %s", alert.title.c_str(), SDL_GetError());
        if (window)
        {
            SDL_DestroyWindow(window);
        }
        return -1;
    }
    if (parent)
    {
        SDL_SetWindowModalFor(window, parent);
    }
    SDL_RaiseWindow(window);
    std::vector<SDL_Event> kept;
    const int answer = waitForAnswer(window, parent ? SDL_GetWindowID(parent) : 0, placed, texts, &kept);
    SDL_DestroyWindow(window);
    if (parent && context)
    {
        SDL_GL_MakeCurrent(parent, context);
    }
    for (SDL_Event& event : kept)
    {
        SDL_PushEvent(&event);
    }
    return answer;
}

NS_CC_END
