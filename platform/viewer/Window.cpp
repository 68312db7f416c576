/*
 * Runs a game in an SDL window: RunWindow opens a session, plays it until it ends and lets the
 * destructor release what was opened. Each turn drains the event queue into the input module,
 * checks for a reason to stop, waits out the frame time, steps the engine, then draws and
 * presents. Positions are turned from the window's top-left origin to a bottom-left one using the
 * session's current size. The left mouse button and real fingers both end up as touches, kept
 * apart by the ids from FingerIds.
 */
#include "platform/viewer/Window.h"

#include <SDL.h>

#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/viewer/FingerIds.h"
#include "platform/viewer/FrameRenderer.h"

namespace platform {
namespace {

std::optional<KeyCode> KeyOf(SDL_Keycode k) {
    // SDL's letter and digit codes run consecutively, and these sums need KeyCode to run the same
    // way from A and Digit0: SDLK_c becomes A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (k - SDLK_0));
    switch (k) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return std::nullopt;
    }
}

// Game controller buttons in the order of the usual gamepad button numbers.
int ButtonIndex(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return 0;
    case SDL_CONTROLLER_BUTTON_B:
        return 1;
    case SDL_CONTROLLER_BUTTON_X:
        return 2;
    case SDL_CONTROLLER_BUTTON_Y:
        return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
        return 6;
    case SDL_CONTROLLER_BUTTON_START:
        return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return 9;
    default:
        // Other buttons land at 10 or above, clear of the ten numbered here: a raw code of 11
        // gives 21.
        return 10 + b;
    }
}

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

// One play session in a window: each frame takes the window's events into the input layers, waits out
// the frame time the game asks for, steps the engine and shows the frame.
class WindowSession {
public:
    WindowSession(Engine& engine, const WindowOptions& options)
        : engine_(engine), options_(options), input_(engine.module<InputModule>()), width_(options.width),
          height_(options.height) {}
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
    ~WindowSession() { Close(); }

    // "" when the window is open, else why it isn't.
    std::string Open();
    void Play();

private:
    void Close();
    bool ShouldStop() const;
    void TakeEvents();
    void TakeEvent(const SDL_Event& ev);
    void Resize(int width, int height);
    void PressMouseButton(const SDL_MouseButtonEvent& ev);
    void MoveMouse(const SDL_MouseMotionEvent& ev);
    void TouchFinger(const SDL_TouchFingerEvent& ev, Uint32 type);
    void PlugPad(int deviceIndex);
    void UnplugPad(SDL_JoystickID id);
    // Real seconds since the last frame, having waited until the game's frame time was up.
    double WaitForFrameTime();
    void PlayFrame(int f);

    Engine& engine_;
    // A reference, so the options must outlive the session.
    const WindowOptions& options_;
    // May be null; each use checks for that, and the game then plays without input.
    InputModule* input_;
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::optional<FrameRenderer> frame_; // closes only its fonts, so it may outlive the renderer
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    int width_, height_;
    std::chrono::steady_clock::time_point clock_ = std::chrono::steady_clock::now();
    bool closed_ = false;    // the player closed the window
    bool mouseDown_ = false; // the left button, which is also a finger
    FingerIds fingers_;
};

// The steps build on each other, and a failure returns at once. The members record what exists by
// then, so Close can release just that.
std::string WindowSession::Open() {
    if (SDL_InitSubSystem(kSubsystems) != 0) return std::string("no display (") + SDL_GetError() + ")";
    initialised_ = true;
    window_ = SDL_CreateWindow("Corvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return std::string("no display (") + SDL_GetError() + ")";
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return std::string("can't draw in the window (") + SDL_GetError() + ")";
    frame_.emplace(renderer_, width_, height_);
    // Restarted here so that the time spent opening the window doesn't count toward the first
    // frame.
    clock_ = std::chrono::steady_clock::now();
    return "";
}

// Closes the controllers and destroys the renderer and its window before quitting the subsystems
// they depend on. Clearing the members makes a second call do nothing.
void WindowSession::Close() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(kSubsystems);
    renderer_ = nullptr;
    window_ = nullptr;
    initialised_ = false;
}

void WindowSession::Play() {
    // A negative maxFrames means no limit and 0 plays no frame; frames count from 1. Events are
    // taken before the stop check, so closing the window ends play without another frame.
    for (int f = 1; !closed_ && (options_.maxFrames < 0 || f <= options_.maxFrames); ++f) {
        TakeEvents();
        if (ShouldStop()) break;
        PlayFrame(f);
    }
}

bool WindowSession::ShouldStop() const {
    return closed_ || (options_.interrupted && options_.interrupted()) || engine_.quitRequested();
}

void WindowSession::PlayFrame(int f) {
    if (options_.beforeFrame) options_.beforeFrame(f);
    engine_.Frame(WaitForFrameTime());
    // Must follow the engine's step: the id of a finger lifted in this frame stays reserved until
    // the game has stepped with that touch's end, so a new finger pressed meanwhile gets another
    // id.
    fingers_.EndFrame();
    frame_->Draw();
    SDL_RenderPresent(renderer_);
    if (options_.afterFrame) options_.afterFrame(f);
}

double WindowSession::WaitForFrameTime() {
    const int fps = Screen::targetFrameRate() > 0 ? Screen::targetFrameRate() : 30;
    // The deadline counts from the moment the last wait ended: at 30 frames a second, 20 ms of
    // work leaves about 13 ms to sleep, while after 50 ms there is no wait and dt is about 0.05. A
    // target of zero or less means 30.
    std::this_thread::sleep_until(clock_ + std::chrono::duration<double>(1.0 / fps));
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - clock_).count();
    // Set to the actual time, not the deadline, so a late frame isn't made up for by shorter ones.
    clock_ = now;
    return dt;
}

void WindowSession::TakeEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        TakeEvent(ev);
}

void WindowSession::TakeEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize(ev.window.data1, ev.window.data2);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Key repeats are dropped, since the key is already down.
        if (ev.key.repeat) break;
        if (auto k = KeyOf(ev.key.keysym.sym); k && input_) input_->SetKey(*k, ev.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        PressMouseButton(ev.button);
        break;
    case SDL_MOUSEMOTION:
        MoveMouse(ev.motion);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        TouchFinger(ev.tfinger, ev.type);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added pad this is a device index, for a removed one an instance id, hence the
        // different parameter types.
        PlugPad(ev.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        UnplugPad(ev.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (input_)
            input_->SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::GamepadButton0) +
                                                ButtonIndex(ev.cbutton.button)),
                           ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // Scales the signed 16-bit reading so that 32767 becomes 1 and 0 stays 0.
        if (input_) input_->SetGamepadAxis(ev.caxis.axis, static_cast<float>(ev.caxis.value) / 32767.f);
        break;
    default:
        break;
    }
}

void WindowSession::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    frame_->Resize(width, height);
}

void WindowSession::PressMouseButton(const SDL_MouseButtonEvent& ev) {
    const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
    // Left is 0, right is 1 and any other button counts as 2.
    const int button = ev.button == SDL_BUTTON_LEFT ? 0 : ev.button == SDL_BUTTON_RIGHT ? 1 : 2;
    const Vector2 p(static_cast<float>(ev.x), static_cast<float>(height_ - ev.y));
    if (input_) {
        input_->SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
        input_->SetMousePosition(p);
        // The left button is a finger, so on-screen sticks and buttons work with a mouse.
        if (button == 0) input_->SetTouch(FingerIds::kMouse, down ? TouchPhase::Began : TouchPhase::Ended, p);
    }
    if (button == 0) mouseDown_ = down;
}

void WindowSession::MoveMouse(const SDL_MouseMotionEvent& ev) {
    const Vector2 p(static_cast<float>(ev.x), static_cast<float>(height_ - ev.y));
    if (!input_) return;
    input_->SetMousePosition(p);
    // Motion counts as a touch only while the left button is held; hovering just moves the mouse
    // position.
    if (mouseDown_) input_->SetTouch(FingerIds::kMouse, TouchPhase::Moved, p);
}

void WindowSession::TouchFinger(const SDL_TouchFingerEvent& ev, Uint32 type) {
    // Finger coordinates come as fractions of the window: (0.25, 0.1) in 800 by 600 becomes (200,
    // 540).
    const Vector2 p(ev.x * static_cast<float>(width_), (1 - ev.y) * static_cast<float>(height_));
    std::optional<int> id;
    TouchPhase phase = TouchPhase::Moved;
    if (type == SDL_FINGERDOWN) {
        id = fingers_.Down(ev.touchId, ev.fingerId);
        phase = TouchPhase::Began;
    } else if (type == SDL_FINGERUP) {
        id = fingers_.Up(ev.touchId, ev.fingerId);
        phase = TouchPhase::Ended;
    } else {
        id = fingers_.Find(ev.touchId, ev.fingerId);
    }
    // A finger that went down before the window saw it has no touch to move or end.
    if (id && input_) input_->SetTouch(*id, phase, p);
}

void WindowSession::PlugPad(int deviceIndex) {
    // A device index can change as pads come and go, so the pad is filed under its instance id,
    // which the later removal event carries. A device that can't be opened is ignored.
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

void WindowSession::UnplugPad(SDL_JoystickID id) {
    if (auto it = pads_.find(id); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
    }
}

} // namespace

std::string RunWindow(Engine& engine, const WindowOptions& options) {
    WindowSession session(engine, options);
    // Both returns run the session's destructor, so a half-opened session is released too.
    if (std::string why = session.Open(); !why.empty()) return why;
    session.Play();
    return "";
}

} // namespace platform
