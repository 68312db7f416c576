#include "platform/viewer/Window.h"

#include <SDL.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/viewer/FrameRenderer.h"

namespace platform {
namespace {

std::optional<KeyCode> KeyOf(SDL_Keycode k) {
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
        return 10 + b;
    }
}

} // namespace

std::string RunWindow(Engine& engine, const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        return std::string("no display (") + SDL_GetError() + ")";
    SDL_Window* window = SDL_CreateWindow("Corvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::string why = std::string("no display (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return why;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::string why = std::string("can't draw in the window (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return why;
    }
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    int w = options.width, h = options.height;
    FrameRenderer frame(renderer, w, h);
    InputModule* input = engine.module<InputModule>();
    auto clock = std::chrono::steady_clock::now();
    bool running = true;
    bool mouseDown = false;

    for (int f = 1; running && (options.maxFrames < 0 || f <= options.maxFrames); ++f) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    w = ev.window.data1;
                    h = ev.window.data2;
                    frame.Resize(w, h);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (ev.key.repeat) break;
                if (auto k = KeyOf(ev.key.keysym.sym); k && input) input->SetKey(*k, ev.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                int button = ev.button.button == SDL_BUTTON_LEFT    ? 0
                             : ev.button.button == SDL_BUTTON_RIGHT ? 1
                                                                    : 2;
                Vector2 p(static_cast<float>(ev.button.x), static_cast<float>(h - ev.button.y));
                if (input) {
                    input->SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
                    input->SetMousePosition(p);
                    // The left button is a finger, so on-screen sticks and buttons work with a mouse.
                    if (button == 0) input->SetTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
                }
                if (button == 0) mouseDown = down;
                break;
            }
            case SDL_MOUSEMOTION: {
                Vector2 p(static_cast<float>(ev.motion.x), static_cast<float>(h - ev.motion.y));
                if (input) {
                    input->SetMousePosition(p);
                    if (mouseDown) input->SetTouch(0, TouchPhase::Moved, p);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                Vector2 p(ev.tfinger.x * static_cast<float>(w), (1 - ev.tfinger.y) * static_cast<float>(h));
                TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
                if (input) input->SetTouch(static_cast<int>(ev.tfinger.fingerId % 1000) + 1, phase, p);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which))
                    pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads.find(ev.cdevice.which); it != pads.end()) {
                    SDL_GameControllerClose(it->second);
                    pads.erase(it);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (input)
                    input->SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::GamepadButton0) +
                                                       ButtonIndex(ev.cbutton.button)),
                                  ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (input) input->SetGamepadAxis(ev.caxis.axis, static_cast<float>(ev.caxis.value) / 32767.f);
                break;
            default:
                break;
            }
        }
        if (!running || (options.interrupted && options.interrupted()) || engine.quitRequested()) break;
        if (options.beforeFrame) options.beforeFrame(f);
        int fps = Screen::targetFrameRate() > 0 ? Screen::targetFrameRate() : 30;
        std::this_thread::sleep_until(clock + std::chrono::duration<double>(1.0 / fps));
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - clock).count();
        clock = now;
        engine.Frame(dt);
        frame.Draw();
        SDL_RenderPresent(renderer);
        if (options.afterFrame) options.afterFrame(f);
    }
    for (auto& [id, pad] : pads)
        SDL_GameControllerClose(pad);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return "";
}

} // namespace platform
