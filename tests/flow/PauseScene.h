#pragma once
// The level of the level-start tests (tests/flow/LevelScene.h) with the pause menu on "PauseMenu" and its
// pages on a screen canvas "Menu" (1280 x 720): the main page's six buttons in a column at the centre, the
// controls and gallery pages with a back button each, the options page with three sliders and the buttons
// of its settings. Beside it: the shard counter, the back-key detector, what the menu hides while paused
// (the level's on-screen controls and chapter card, and tutorials), and a letter box (switched off) with
// one gallery slot showing its letter, the third.
#include <string>

#include "tests/flow/LevelScene.h"

namespace pausetest {

// A button at the canvas centre plus (x, y), 300 x 40, calling one method of the pause menu.
inline std::string Button(const std::string& name, float x, float y, const std::string& method,
                          const std::string& target = "PauseMenu", const std::string& type = "pauseMenu") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [300, 40]},
        {"type": "Image", "color": [0.2, 0.2, 0.3, 0.9]},
        {"type": "Button", "onClick": [{"target": ")" +
           target + R"(", "component": ")" + type + R"(", "method": ")" + method + R"("}]}],
        "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": ")" +
           name + R"(", "raycastTarget": false}]}]})";
}

// A slider at the canvas centre plus (0, y), 300 x 20, from 0 to `most`, set to `value`.
inline std::string Slider(const std::string& name, float y, const std::string& method, float value,
                          float most) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, )" +
           std::to_string(y) + R"(], "sizeDelta": [300, 20]},
        {"type": "Image", "color": [0.5, 0.5, 0.6, 0.9]},
        {"type": "Slider", "minValue": 0, "maxValue": )" +
           std::to_string(most) + R"(, "value": )" + std::to_string(value) + R"(,
         "onValueChanged": [{"target": "PauseMenu", "component": "pauseMenu", "method": ")" +
           method + R"("}]}]})";
}

inline std::string Page(const std::string& name, const std::string& children, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [)" +
           children + "]}";
}

inline std::string MenuObjects() {
    const std::string main =
        Button("Resume", 0, 150, "Resume") + "," + Button("LastCheckpoint", 0, 90, "LastCheckpoint") + "," +
        Button("Controls", 0, 30, "Controls") + "," + Button("Gallery", 0, -30, "Gallery") + "," +
        Button("Options", 0, -90, "Options") + "," + Button("Quit", 0, -150, "Quit");
    const std::string options =
        Slider("Music", 200, "AdjustMusic", 1, 1) + "," + Slider("Sounds", 160, "AdjustSfx", 1, 1) + "," +
        Slider("Levitation", 120, "levitationAdjust", 0, 10) + "," + Button("VsyncOn", -160, 60, "VsyncOn") +
        "," + Button("VsyncOff", 160, 60, "VsyncOff") + "," + Button("Res1280", -160, 10, "res1280") + "," +
        Button("Res1366", 160, 10, "res1366") + "," + Button("Res1600", -160, -40, "res1600") + "," +
        Button("Res1920", 160, -40, "res1920") + "," + Button("Ultra", -160, -90, "qualityUltra") + "," +
        Button("Great", 160, -90, "qualityGreat") + "," + Button("Low", -160, -140, "qualityLow") + "," +
        Button("OptionsBack", 0, -200, "Back");
    return R"({"name": "ShardCount", "components": [{"type": "Text"},
            {"type": "GUIManager", "mainController": "MAIN CONTROLLER"}]},
        {"name": "EscapeDetector", "components": [{"type": "DetectEscapeKey"}]},
        {"name": "Tutorials"},
        {"name": "ShardPrompt"}, {"name": "LetterPrompt"},
        {"name": "PostBox", "components": [{"type": "postBox", "enabled": false}]},
        {"name": "PauseMenu", "components": [{"type": "pauseMenu", "mainController": "MAIN CONTROLLER",
            "myGui": "ShardCount", "bg": "Menu/Backdrop", "mainMenu": "Menu/Main",
            "controlGraphics": "Menu/ControlsPage", "galleryGraphics": "Menu/Gallery", "options": "Menu/Options",
            "optionsXbox": "Menu/OptionsXbox", "mainParent": "Menu", "controlsUI": "controlsAllGrp",
            "tutsUI": "Tutorials", "chapterBanners": "Chapter01", "shardPromptObj": "ShardPrompt",
            "letterPromptObj": "LetterPrompt", "escapeDetector": "EscapeDetector"}]},
        {"name": "Menu", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Canvas", "sortingOrder": 10},
            {"type": "selectedSwitch", "mainFirst": "Menu/Main/Resume", "controlsFirst": "Menu/ControlsPage/ControlsBack",
             "galleryFirst": "Menu/Gallery/GalleryBack", "optionsFirst": "Menu/Options/Music"}],
         "children": [
            {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": false}]},
            )" +
           Page("Main", main, false) + "," +
           Page("ControlsPage", Button("ControlsBack", 0, -200, "Back"), false) + "," +
           // The gallery page stays active: out of sight, its slots go on running.
           Page("Gallery", Button("GalleryBack", 0, -200, "Back") + R"(,
                {"name": "Slot3", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                    {"type": "picturesScript", "myPicture": "Menu/Gallery/Slot3/Picture", "myPostBox": "PostBox",
                     "three": true}],
                 "children": [{"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                    {"type": "Image", "color": [0.9, 0.8, 0.6, 1]}]}]})",
                true) +
           "," + Page("Options", options, false) + "," +
           Page("OptionsXbox", Button("XboxBack", 0, -200, "Back"), false) + "]}";
}

// `extra`: more objects, as JSON texts with a leading comma. The level's own pause menu (switched off)
// makes way for this one.
inline std::string Scene(bool xbox = false, const std::string& extra = "") {
    leveltest::Options o;
    o.extra = "[" + MenuObjects() + extra + "]";
    if (xbox) o.loader = R"(, "xbox": true)";
    platform::Json s = platform::Json::parse(leveltest::Scene(o));
    auto& objects = s["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it)["name"] == "PauseMenu") {
            objects.erase(it);
            break;
        }
    return s.dump();
}

// The progress a level starts from: a continue at x = 0.
inline void Progress() {
    leveltest::Continue(Vector3(0, 1, 0));
}

} // namespace pausetest
