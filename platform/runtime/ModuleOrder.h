#pragma once

namespace platform {

// The engine's modules in the order the engine makes them and calls them in each frame phase (they are
// destroyed in the reverse order). One entry per module, so no two tie. The game's modules follow the
// platform's, from the game's own list, which starts at Game.
struct ModuleOrder {
    enum : int {
        Input,
        Ui,
        UiNavigation,
        SceneManagement,
        TouchControls,
        Animation,
        Application,
        Physics,
        Preferences,
        Audio,
        Services,
        GameService,
        Analytics,
        Console,
        DesktopStore,
        Render,
        Gui,
        Game,
    };
};

} // namespace platform
