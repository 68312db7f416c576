#pragma once
#include <string>

namespace platform {

enum class PlatformKind { Touch, Desktop, Console };

// Application control: quit, open a URL, the background notice and the platform kind.
class Application {
public:
    // The run ends at the end of this frame.
    static void Quit();
    // Only http and https. In play mode the desktop's opener gets the URL as its one argument (never
    // through a shell); in run and test mode it is only recorded. Returns whether it was accepted.
    static bool OpenURL(const std::string& url);
    // The app goes to the background (true) or comes back (false). Delivered to every live behaviour
    // (OnBackground) at the start of the next frame; going to the background saves the preferences.
    static void NotifyBackground(bool background);
    static bool inBackground();
    // data/project.json "application": {"platform": "touch" | "desktop" | "console"}; desktop by default.
    static PlatformKind platform();
};

} // namespace platform
