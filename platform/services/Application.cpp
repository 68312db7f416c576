/*
 * Keeps the application's state in an engine module and answers the static Application calls from
 * it. A background notice is only stored when it arrives and takes effect at the next frame begin.
 * URLs are checked and traced at once, but a process is started for them only in play mode. The
 * platform kind is read once, when the module is built.
 */
#include "platform/services/Application.h"

#include <cctype>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"
#include "platform/scene/Reflect.h"
#include "platform/storage/Preferences.h"

namespace platform {
namespace {

class AppState : public EngineModule {
public:
    // Without the setting the kind stays Desktop; a value outside the three names is reported
    // through the context with its file and key.
    explicit AppState(Engine& e) : engine(e) {
        const Json& raw = e.project().raw;
        if (raw.contains("application") && raw["application"].contains("platform")) {
            ReadContext ctx;
            ctx.file = e.project().dataRoot + "/project.json";
            ctx.key = "application.platform";
            std::string p;
            Codec<std::string>::Read(p, raw["application"]["platform"], ctx);
            if (p == "touch")
                kind = PlatformKind::Touch;
            else if (p == "console")
                kind = PlatformKind::Console;
            else if (p != "desktop")
                ctx.Fail("expected \"touch\", \"desktop\" or \"console\"");
        }
    }
    void FrameBegin() override {
        if (!notice) return;
        bool bg = *notice;
        // Cleared before the broadcast, so a notice sent from inside OnBackground survives for the
        // next frame.
        notice.reset();
        // Only the last notice before a frame counts: true followed by false while in the
        // foreground ends here, and no behaviour is called.
        if (bg == background) return;
        background = bg;
        Trace::Emit("app.background", Json{{"background", bg}});
        if (bg) {
            if (auto* p = engine.module<PreferenceStore>()) p->Save();
        }
        engine.Broadcast("background", [bg](Behaviour& b) { b.OnBackground(bg); });
    }
    Engine& engine;
    PlatformKind kind = PlatformKind::Desktop;
    // Empty when nothing waits; background holds the state last taken over.
    std::optional<bool> notice;
    bool background = false;
};

[[maybe_unused]] const bool registered = ModuleRegistry::Add(
    {"application", ModuleOrder::Application, [](Engine& e) { return std::make_unique<AppState>(e); }});

// {"frame": n, "background": true}: the app goes to the background before that frame.
[[maybe_unused]] const bool action = InputScript::RegisterAction(
    {"background",
     [](const Json& e) {
         return e["background"].is_boolean() ? std::string() : std::string("expected true or false");
     },
     [](const Json& e) { Application::NotifyBackground(e["background"].get<bool>()); }});

AppState& A() {
    auto* a = Engine::Current().module<AppState>();
    if (!a) throw MissingReference("The application services are not part of this build");
    return *a;
}

bool AcceptableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false; // no spaces or control characters inside one argument
    return url.size() > (lower[4] == 's' ? 8u : 7u);
}

void LaunchOpener(const std::string& url) {
    // Double fork: the opener is adopted by init, so no child is left to reap.
    pid_t pid = fork();
    if (pid < 0) {
        Debug::Error("Can't open the URL: fork failed");
        return;
    }
    if (pid == 0) {
        pid_t inner = fork();
        if (inner == 0) {
            const char* argv[] = {"xdg-open", url.c_str(), nullptr};
            execvp(argv[0], const_cast<char* const*>(argv));
            // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers copied
            // from the engine's process.
            _exit(127);
        }
        _exit(inner < 0 ? 1 : 0);
    }
    int status = 0;
    // Waits only for the middle process, which exits right after its own fork, so the frame isn't
    // held up by the opener.
    waitpid(pid, &status, 0);
}

} // namespace

void Application::Quit() {
    Trace::Emit("app.quit");
    Engine::Current().RequestQuit();
}

// The result tells whether the address was accepted, not whether anything opened. Refused
// addresses are traced as well.
bool Application::OpenURL(const std::string& url) {
    bool ok = AcceptableUrl(url);
    Engine& e = Engine::Current();
    Trace::Emit("app.openurl", Json{{"url", url}, {"accepted", ok}});
    if (!ok) {
        Debug::Warning("Only http and https addresses are opened: " + url);
        return false;
    }
    if (e.options().playMode) LaunchOpener(url);
    return true;
}

void Application::NotifyBackground(bool background) {
    A().notice = background;
}

// Changes at the frame begin, so it still gives the old state right after NotifyBackground.
bool Application::inBackground() {
    return A().background;
}

PlatformKind Application::platform() {
    return A().kind;
}

} // namespace platform
