/*
 * Drives the engine's view with touches, text, keyboard notices, keys and window events, and
 * checks what comes out at its callbacks. Input goes in either by direct calls on the view or as
 * SDL events through an event pump, and a recorder hooked to the view's sink stores the results
 * for comparison. Most tests use a windowless surface; one opens a real window. The view, host
 * settings and main loop are reached through shared accessors, so tests that change the settings
 * or the loop must put them back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CCGL.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/gl/SDLGLSurface.h"
#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/SDLEventPump.h"
#include "support/TestHelpers.h"
#include "support/XvfbRun.h"

using namespace lantern;
using lantern::test::rerunUnderXvfb;
using lantern::test::XvfbOutcome;

namespace {

// One touch callback, copied. The three vectors run in parallel: index i in each belongs to the
// same touch.
struct TouchCall
{
    EAGLTouchPhase phase;
    std::vector<int> ids;
    std::vector<float> xs;
    std::vector<float> ys;
};

// Stores what the view sends to its sink, in order of arrival. The keyboard and infos lists grow
// together, so the same index in both describes one notification.
struct Recorder
{
    std::vector<TouchCall> touches;
    std::vector<std::string> inserted;
    int deletes = 0;
    std::vector<EAGLKeyboardEvent> keyboard;
    std::vector<CCIMEKeyboardNotificationInfo> infos;
    std::vector<EAGLDeviceKey> deviceKeys;

    // The callbacks keep a pointer to this object, so it must not move and must still exist
    // whenever the view calls them. Attaching another recorder replaces these callbacks.
    void attach(EAGLView* view)
    {
        view->sink().touches = [this](EAGLTouchPhase p, int n, int* ids, float* xs, float* ys) {
            // The count n turns the raw arrays into vectors, so the record does not depend on how
            // long the caller keeps them; n may be 0.
            touches.push_back({p, std::vector<int>(ids, ids + n), std::vector<float>(xs, xs + n),
                               std::vector<float>(ys, ys + n)});
        };
        // The text is taken by its byte length, so no terminator is needed.
        view->sink().insertText = [this](const char* t, int n) { inserted.emplace_back(t, static_cast<size_t>(n)); };
        view->sink().deleteBackward = [this] { ++deletes; };
        view->sink().deviceKey = [this](EAGLDeviceKey k) { deviceKeys.push_back(k); };
        view->sink().keyboard = [this](EAGLKeyboardEvent e, const CCIMEKeyboardNotificationInfo& i) {
            keyboard.push_back(e);
            infos.push_back(i);
        };
    }
};

// Gives each test a fresh 32 by 48 portrait view at scale 1 with the recorder attached. The
// expected numbers in the tests follow from that size.
class EAGLViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = EAGLView::viewWithFrame(CCRect(0, 0, 32, 48), HeadlessGLSurface::create(32, 48), kEAGLColorFormatRGBA8,
                                       0x88F0, false, false, 0);
        ASSERT_NE(nullptr, view);
        recorder.attach(view);
    }
    void TearDown() override
    {
        // The view goes before the recorder, a member that lives until the fixture is destroyed.
        // If creation failed the pointer is null and deleting it does nothing.
        delete view;
        // Host settings are shared by the process, so a keyboard frame set by one test would
        // otherwise carry over to the next.
        host::HostSettings::shared().reset();
    }
    EAGLView* view = nullptr;
    Recorder recorder;
};

}  // namespace

TEST_F(EAGLViewTest, CreationLayoutAndSharedView)
{
    EXPECT_EQ(view, EAGLView::sharedEGLView());
    EXPECT_EQ(0x8058u, EAGLView::convertPixelFormat(kEAGLColorFormatRGBA8));
    EXPECT_EQ(0x8D62u, EAGLView::convertPixelFormat("EAGLColorFormat565"));
    view->setContentScaleFactor(2);
    EXPECT_EQ(64, view->getWidth());
    // Setting the factor changes the reported width at once, 32 * 2 = 64. The layout call then
    // resizes the surface to 64 by 96 and draws once.
    int drawn = 0;
    view->sink().drawScene = [&] { ++drawn; };
    view->layoutSubviews();
    EXPECT_EQ(1, drawn);
    EXPECT_FLOAT_EQ(64, view->surfaceSize().width);
    EXPECT_FLOAT_EQ(96, view->surfaceSize().height);
    EXPECT_EQ(64, view->context()->getWidth());
    // View points become surface pixels through the same factor: (16, 12) * 2 is (32, 24).
    CCPoint p = view->convertPointFromViewToSurface(CCPoint(16, 12));
    EXPECT_FLOAT_EQ(32, p.x);
    EXPECT_FLOAT_EQ(24, p.y);
}

// The director presents through the engine view, which goes through the shared view: a GL error
// left by the frame is reported after the present.
TEST_F(EAGLViewTest, APresentOfTheEngineViewChecksForAGLError)
{
    CCEGLView glView;
    // The engine view is given the surface of the fixture's view, so both present the same one.
    glView.setSurface(view->context());
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
    // Capturing starts just before the present, so the message found must come from it.
    test::StdoutCapture capture;
    glView.swapBuffers();
    EXPECT_NE(std::string::npos, capture.finish().find("OpenGL error 0x0500 in swapBuffers"));
    // The check has taken the error out of GL; otherwise it would turn up again at the next query.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(EAGLViewTest, TouchesAreScaledCappedAtTenAndDroppedWhileTheKeyboardIsUp)
{
    view->setContentScaleFactor(2);
    std::vector<EAGLTouch> eleven;
    for (int i = 0; i < 11; ++i) {
        // The ids lie above 32 bits on purpose: 0x100000000 + 9 must arrive as 9.
        eleven.push_back({0x100000000LL + i, static_cast<float>(i), 1.5f});
    }
    view->touchesBegan(eleven);
    // Eleven touches make one call with ten entries; the eleventh is dropped, not sent in a second
    // call.
    ASSERT_EQ(1u, recorder.touches.size());
    EXPECT_EQ(10u, recorder.touches[0].ids.size());
    EXPECT_EQ(9, recorder.touches[0].ids[9]);  // low 32 bits of the id
    // Both coordinates are multiplied by the factor 2: x 9 becomes 18 and y 1.5 becomes 3.
    EXPECT_FLOAT_EQ(18, recorder.touches[0].xs[9]);
    EXPECT_FLOAT_EQ(3, recorder.touches[0].ys[0]);
    view->touchesMoved({});
    EXPECT_EQ(0u, recorder.touches.back().ids.size());  // passed on even when empty

    // This subscribes the view to keyboard notifications, so it has to come before the focus call
    // for the view to learn that the keyboard is up.
    view->didMoveToWindow();
    view->becomeFirstResponder();
    ASSERT_TRUE(view->isKeyboardShown());
    size_t before = recorder.touches.size();
    view->touchesBegan({{7, 1, 1}});
    view->touchesMoved({{7, 2, 2}});
    EXPECT_EQ(before, recorder.touches.size());
    // An end still gets through while the keyboard is up, so a touch that began earlier can be
    // finished.
    view->touchesEnded({{7, 2, 2}});
    EXPECT_EQ(EAGLTouchPhase::Ended, recorder.touches.back().phase);
}

TEST_F(EAGLViewTest, FocusRuleTextAndMarkedText)
{
    // The answer follows the focus calls: false at first, true after becoming first responder, and
    // false again after resigning.
    EXPECT_FALSE(view->canBecomeFirstResponder());
    view->becomeFirstResponder();
    EXPECT_TRUE(view->canBecomeFirstResponder());

    view->insertText("\xc3\xa9");
    ASSERT_EQ(1u, recorder.inserted.size());
    // One character but two UTF-8 bytes: the length passed on counts bytes.
    EXPECT_EQ(2u, recorder.inserted[0].size());

    // Marked text is provisional, and each call replaces the one before. Only unmarking inserts
    // it, so "kan" arrives once and the second unmark has nothing left to send.
    view->setMarkedText("k");
    view->setMarkedText("ka");
    view->setMarkedText("kan");
    view->unmarkText();
    view->unmarkText();
    ASSERT_EQ(2u, recorder.inserted.size());
    EXPECT_EQ("kan", recorder.inserted[1]);

    view->setMarkedText("x");
    // Deleting while text is marked drops the marked text and still reports one delete.
    view->deleteBackward();
    EXPECT_EQ(1, recorder.deletes);
    EXPECT_FALSE(view->hasMarkedText());
    view->resignFirstResponder();
    EXPECT_FALSE(view->canBecomeFirstResponder());
}

TEST_F(EAGLViewTest, KeyboardNotificationsOnceEachInDesignPoints)
{
    // The setting holds x, y, width and height with y from the top. 28 + 20 = 48 is the height of
    // the view, so counted from the bottom the keyboard starts at 0.
    host::HostSettings::shared().set("keyboard.frame", "0,28,32,20");
    view->didMoveToWindow();
    view->didMoveToWindow();  // a second subscription must not double the events
    view->becomeFirstResponder();
    ASSERT_EQ(2u, recorder.keyboard.size());
    EXPECT_EQ(EAGLKeyboardEvent::WillShow, recorder.keyboard[0]);
    EXPECT_EQ(EAGLKeyboardEvent::DidShow, recorder.keyboard[1]);
    // Portrait: y counted from the bottom.
    EXPECT_FLOAT_EQ(0, recorder.infos[1].end.origin.y);
    EXPECT_FLOAT_EQ(20, recorder.infos[1].end.size.height);
    EXPECT_FLOAT_EQ(0.25f, recorder.infos[1].duration);

    // A viewport below the screen's bottom grows the frames.
    view->sink().viewMetrics = [](float& y, float& sx, float& sy) {
        y = -4;
        sx = 1;
        sy = 1;
    };
    // Sends the show notice again using the new metrics. The viewport offset of -4 makes the
    // height 20 + 4 = 24 while the origin stays at 0.
    view->doAnimationWhenAnotherEditBeClicked();
    EXPECT_EQ(EAGLKeyboardEvent::WillShow, recorder.keyboard.back());
    EXPECT_FLOAT_EQ(24, recorder.infos.back().end.size.height);
    EXPECT_FLOAT_EQ(0, recorder.infos.back().end.origin.y);

    view->resignFirstResponder();
    EXPECT_EQ(EAGLKeyboardEvent::DidHide, recorder.keyboard.back());
    EXPECT_FALSE(view->isKeyboardShown());
    EXPECT_FLOAT_EQ(0, view->caretRect().size.width);

    // A positive distance moves the view up, from 0 to -10; a negative one puts it back at its
    // original place.
    view->doAnimationWhenKeyboardMoveWithDuration(0.25f, 10);
    EXPECT_FLOAT_EQ(-10, view->frame().origin.y);
    view->doAnimationWhenKeyboardMoveWithDuration(0.25f, -5);
    EXPECT_FLOAT_EQ(view->originalRect().origin.y, view->frame().origin.y);
}

// Opens a real window under a virtual X server; skipped where there is none.
TEST(EAGLViewWindowTest, MousePressInTheWindowBeginsATouch)
{
    // Without a display this test runs again by itself under a virtual X server, and the result is
    // passed on. The name given must match this test's own. In the rerun DISPLAY is set, so this
    // branch is not taken again.
    if (!std::getenv("DISPLAY")) {
        std::string output;
        switch (rerunUnderXvfb("EAGLViewWindowTest.MousePressInTheWindowBeginsATouch", &output)) {
        // The skip and fail macros return from the test, so these cases do not fall through.
        case XvfbOutcome::Skipped: GTEST_SKIP() << output;
        case XvfbOutcome::Failed: FAIL() << output;
        case XvfbOutcome::Passed: return;
        }
    }
    SDLGLSurface* surface = SDLGLSurface::create("lantern test", 40, 30);
    if (!surface) {
        GTEST_SKIP() << "no window could be opened";
    }
    // Held to the end, as the video system is: the window's end would unload the GL driver
    // (through EGL), whose allocations then show as leaks of no known library.
    ASSERT_EQ(0, SDL_GL_LoadLibrary(nullptr)) << SDL_GetError();
    EAGLView* view = EAGLView::viewWithFrame(CCRect(0, 0, 40, 30), surface, kEAGLColorFormatRGBA8, 0x88F0, false,
                                             false, 0);
    ASSERT_NE(nullptr, view);
    Recorder recorder;
    recorder.attach(view);
    SDLEventPump pump(view);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 12;
    press.button.y = 7;
    // The event carries the real window's id, so it counts as input to that window.
    press.button.windowID = surface->windowId();
    // Goes through SDL's own queue, so pumpEvents has to fetch it; the tests without a window hand
    // events straight to handleEvent. SDL returns 1 when the event was queued.
    ASSERT_EQ(1, SDL_PushEvent(&press));
    EXPECT_TRUE(pump.pumpEvents());
    ASSERT_GE(recorder.touches.size(), 1u);  // the window may add pointer motion after it
    EXPECT_EQ(EAGLTouchPhase::Began, recorder.touches[0].phase);
    // The view's frame is as large as the window and the factor is 1, so the coordinates arrive
    // unchanged.
    EXPECT_FLOAT_EQ(12, recorder.touches[0].xs[0]);
    EXPECT_FLOAT_EQ(7, recorder.touches[0].ys[0]);
    delete view;
}

// Only the game's own window moves the game: its minimise or hide is the background once, its
// restore or show the foreground once, its close ends the game. A focus change is neither, and an
// alert dialog's window (another id) moves nothing, resizes nothing and touches nothing.
TEST_F(EAGLViewTest, OnlyTheGameWindowsEventsMoveTheGame)
{
    // The ids are made up: no window is open here, and the pump merely compares them with the one
    // it was given.
    const Uint32 game = 7;
    const Uint32 dialog = 8;
    SDLEventPump pump(view, game);
    EXPECT_EQ(game, pump.windowId());
    std::vector<std::string> steps;
    pump.lifecycle().didEnterBackground = [&] { steps.push_back("background"); };
    pump.lifecycle().willEnterForeground = [&] { steps.push_back("foreground"); };
    struct Case
    {
        Uint32 window;
        Uint8 event;
        bool running;
        const char* step;  // the step it takes, "" for none
    };
    // The rows are one sequence through a single pump, so their order matters. The pump remembers
    // whether the game is in the background: the hide after the minimise adds nothing, and neither
    // does the restore after the show.
    const Case cases[] = {
        {dialog, SDL_WINDOWEVENT_HIDDEN, true, ""},
        {dialog, SDL_WINDOWEVENT_MINIMIZED, true, ""},
        {game, SDL_WINDOWEVENT_FOCUS_LOST, true, ""},
        {game, SDL_WINDOWEVENT_FOCUS_GAINED, true, ""},
        {game, SDL_WINDOWEVENT_MINIMIZED, true, "background"},
        {game, SDL_WINDOWEVENT_HIDDEN, true, ""},
        {dialog, SDL_WINDOWEVENT_SHOWN, true, ""},
        {game, SDL_WINDOWEVENT_FOCUS_GAINED, true, ""},
        {game, SDL_WINDOWEVENT_SHOWN, true, "foreground"},
        {game, SDL_WINDOWEVENT_RESTORED, true, ""},
        {game, SDL_WINDOWEVENT_HIDDEN, true, "background"},
        {game, SDL_WINDOWEVENT_RESTORED, true, "foreground"},
        {dialog, SDL_WINDOWEVENT_CLOSE, true, ""},
        {game, SDL_WINDOWEVENT_CLOSE, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.window) + " event " + std::to_string(c.event));
        steps.clear();
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = c.window;
        event.window.event = c.event;
        // The result says whether the game goes on; in this table only the game window's close
        // gives false.
        EXPECT_EQ(c.running, pump.handleEvent(event));
        // An empty step becomes an empty list, so an unexpected extra step fails as surely as a
        // missing one.
        EXPECT_EQ(*c.step ? std::vector<std::string>{c.step} : std::vector<std::string>{}, steps);
    }

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.windowID = dialog;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 300;
    resize.window.data2 = 120;
    EXPECT_TRUE(pump.handleEvent(resize));
    // The dialog's 300 by 120 must not reach the view, which keeps its width of 32.
    EXPECT_FLOAT_EQ(32, view->frame().size.width);

    // The same press is sent for both windows, so the single touch recorded afterwards must come
    // from the game's.
    for (const Uint32 window : {dialog, game})
    {
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.windowID = window;
        press.button.x = 3;
        press.button.y = 4;
        EXPECT_TRUE(pump.handleEvent(press));
    }
    ASSERT_EQ(1u, recorder.touches.size());
    EXPECT_EQ(EAGLTouchPhase::Began, recorder.touches[0].phase);
}

// A press cut by a minimise is cancelled, and its release never becomes a touch: released over
// another client (SDL, which still holds the button, then takes the next click's press for it,
// so the click comes as a release alone) or over the game's window after the restore, the next
// click is exactly one touch.
TEST_F(EAGLViewTest, APressCutByAMinimiseEndsCancelledAndTheNextClickIsOneTouch)
{
    const Uint32 game = 7;
    // Press to Restore become SDL events; the last two change only the button state or run the
    // pump.
    enum Step { Press, Release, Minimise, Restore, ButtonUpElsewhere, Pump };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // In both rows the first press gives Began and the minimise Cancelled. The first row then has
    // a release alone, which must yield both Began and Ended. In the second the late release
    // yields nothing, and the full click after it gives the pair.
    const Case cases[] = {
        {"released over another client while minimised",
         {Press, Minimise, ButtonUpElsewhere, Pump, Restore, Pump, Release}},
        {"released over the window after the restore",
         {Press, Minimise, Pump, Restore, Pump, Release, Pump, Press, Release}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.touches.clear();
        // A new pump for each case, so no button or window state carries over; the view and its
        // recorder are reused, hence the clear above.
        SDLEventPump pump(view, game);
        bool held = false;
        // The pump asks this for the left button instead of the real mouse, so the test decides
        // what SDL would report.
        pump.setLeftButtonQuery([&held] { return held; });
        for (Step step : c.steps)
        {
            SDL_Event event{};
            switch (step)
            {
            case Press:
            case Release:
                // The state changes before the event is handled, so a query made during handling
                // agrees with the event.
                held = step == Press;
                event.type = held ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.windowID = game;
                event.button.x = 5;
                event.button.y = 6;
                break;
            case Minimise:
            case Restore:
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = game;
                event.window.event = step == Minimise ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
                break;
            // The continue belongs to the loop over the steps, so no event is handed over for this
            // one or for the pump step.
            case ButtonUpElsewhere: held = false; continue;
            case Pump: pump.pumpEvents(); continue;
            }
            EXPECT_TRUE(pump.handleEvent(event));
        }
        std::vector<EAGLTouchPhase> phases;
        for (const TouchCall& touch : recorder.touches)
        {
            phases.push_back(touch.phase);
        }
        EXPECT_EQ((std::vector<EAGLTouchPhase>{EAGLTouchPhase::Began, EAGLTouchPhase::Cancelled, EAGLTouchPhase::Began,
                                               EAGLTouchPhase::Ended}),
                  phases);
    }
}

TEST_F(EAGLViewTest, DesktopKeysStandForTheDeviceKeys)
{
    // Hides the fixture's recorder of the same name and takes over the view's callbacks, so the
    // counts below start from nothing.
    Recorder recorder;
    recorder.attach(view);
    SDLEventPump pump(view);
    // Sends one key press. Each is accepted without ending the game, whether or not it maps to a
    // device key.
    auto key = [&](SDL_Keycode code, bool repeat) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.repeat = repeat ? 1 : 0;
        EXPECT_TRUE(pump.handleEvent(event));
    };
    key(SDLK_ESCAPE, false);
    key(SDLK_ESCAPE, true);  // held down: one press
    // Menu and F1 both stand for the menu key, and the letter for none, so five events leave three
    // entries.
    key(SDLK_MENU, false);
    key(SDLK_F1, false);
    key(SDLK_a, false);
    EXPECT_EQ(recorder.deviceKeys,
              (std::vector<EAGLDeviceKey>{EAGLDeviceKey::Back, EAGLDeviceKey::Menu, EAGLDeviceKey::Menu}));
    // While text is being typed the keys belong to the text field.
    ASSERT_TRUE(view->becomeFirstResponder());
    key(SDLK_ESCAPE, false);
    // Still three: Escape was not reported as Back while the view had the focus.
    EXPECT_EQ(recorder.deviceKeys.size(), 3u);
}

// Asks for several colour, depth and sample formats and compares them with what GL reports. The
// numbers after the requested values are the bits and samples expected, in the order in which they
// are queried below. In the last row the unknown depth format also costs the requested colour
// format: all of it falls back to 8-bit RGBA with 24 depth and 8 stencil bits.
TEST(EAGLViewFormatTest, TheSurfaceTakesTheFormatsAskedAtCreation)
{
    struct Case
    {
        const char* pixelFormat;
        unsigned int depthFormat;
        bool multiSampling;
        unsigned int samples;
        int red, green, blue, alpha, depth, stencil, samplesUsed;
        bool fallback;
    };
    // The host's software renderer offers 4 samples: 8 asked use 4, 2 asked use 4 as well.
    const Case cases[] = {
        {kEAGLColorFormatRGB565, 0, false, 0, 5, 6, 5, 0, 0, 0, 0, false},
        {kEAGLColorFormatRGBA8, 0x81A6, false, 4, 8, 8, 8, 8, 24, 0, 0, false},
        {kEAGLColorFormatRGB565, 0x81A5, true, 2, 5, 6, 5, 0, 16, 0, 4, false},
        {kEAGLColorFormatRGBA8, 0x88F0, true, 8, 8, 8, 8, 8, 24, 8, 4, false},
        {kEAGLColorFormatRGB565, 0x1234, false, 0, 8, 8, 8, 8, 24, 8, 0, true},  // no such depth format
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pixelFormat) + " depth " + std::to_string(c.depthFormat) + " samples " +
                     std::to_string(c.samples));
        // The fallback is logged during creation, so capturing has to start before it.
        test::StdoutCapture capture;
        EAGLView* view = EAGLView::viewWithFrame(CCRect(0, 0, 8, 8), HeadlessGLSurface::create(8, 8), c.pixelFormat,
                                                 c.depthFormat, false, c.multiSampling, c.samples);
        const std::string log = capture.finish();
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(c.fallback, log.find("the GL surface offers no") != std::string::npos) << log;
        GLint bits[7] = {0};
        const GLenum names[7] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS,
                                 GL_DEPTH_BITS, GL_STENCIL_BITS, GL_SAMPLES};
        for (int i = 0; i < 7; ++i)
        {
            glGetIntegerv(names[i], &bits[i]);
        }
        EXPECT_EQ((std::vector<int>{c.red, c.green, c.blue, c.alpha, c.depth, c.stencil, c.samplesUsed}),
                  std::vector<int>(bits, bits + 7));
        // The renderer's own sample count must agree with GL's: for 8 asked, both say 4.
        EXPECT_EQ(static_cast<unsigned>(c.samplesUsed), view->renderer()->samplesToUse());
        // The colour read back shows the format: no alpha channel reads as opaque.
        view->layoutSubviews();
        glClearColor(0.2f, 0.6f, 1.0f, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        std::vector<unsigned char> pixel;
        ASSERT_TRUE(GLSurface::readPixels(1, 1, 1, 1, pixel));
        // A cleared alpha of 0.5 reads as 127 or 128. Without alpha bits the clear value has
        // nowhere to go and 255 comes back.
        EXPECT_NEAR(c.alpha ? 128 : 255, pixel[3], 1);
        // Each row makes its own view, so this one goes before the next is created.
        delete view;
    }
}

TEST_F(EAGLViewTest, ANewContentScaleFactorLaysTheViewOutOnTheNextTurn)
{
    int drawn = 0;
    view->sink().drawScene = [&] { ++drawn; };
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    // The factor is set on the engine view, which asks the shared view for a layout. Asking again
    // with the same value also succeeds.
    ASSERT_TRUE(glView->setContentScaleFactor(2));
    ASSERT_TRUE(glView->setContentScaleFactor(2));
    EXPECT_FLOAT_EQ(2, glView->getScaleX());
    EXPECT_TRUE(view->needsLayout());
    // Nothing is drawn yet, since the layout waits for the main loop.
    EXPECT_EQ(0, drawn);
    host::HostMainLoop::shared().turn();
    // A second turn would run a second layout if the two requests had been queued separately.
    host::HostMainLoop::shared().turn();
    EXPECT_EQ(1, drawn);  // asked twice, laid out once
    EXPECT_FALSE(view->needsLayout());
    // The engine view's factor changes its own scale, while the surface stays 32 wide.
    EXPECT_FLOAT_EQ(32, view->surfaceSize().width);
    // The shared engine view outlives this test, so its factor is put back. The loop is then
    // emptied, so that no layout still waiting is run after the view is deleted.
    glView->setContentScaleFactor(1);
    host::HostMainLoop::shared().reset();
}
