// The demo level's letter box and pause menu as data/scripts/letter.json plays them: the hero walks to the
// box, opens it, reads the letter and closes it, pauses, moves down the menu with the device's
// "Vertical", opens the letters gallery with return, and backs out and resumes with "Cancel". The level
// starts as a continue, and the script waits 200 frames first, so a new game's intro fall would be over.
// With the viewer, the paused frames are drawn: the menu's buttons with the selection framed, the letter
// in the gallery.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "flow/pauseMenu.h"
#include "hero/playerStopper.h"
#include "hero/postBox.h"
#include "mobile/SavedGameData.h"
#include "platform/runtime/InputScript.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "tests/hero/DemoStart.h"

#if CORVEL_HAS_VIEWER
#include <SDL.h>

#include "platform/viewer/FrameRenderer.h"
#endif

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

#if CORVEL_HAS_VIEWER
// The picture the viewer draws now, at the game's size, and one pixel of it (from the bottom-left, as
// the UI counts).
struct Picture {
    Picture() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        platform::FrameRenderer(renderer, 1280, 720).Draw();
        SDL_RenderPresent(renderer);
    }
    ~Picture() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Color At(float x, float y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) +
                        (719 - static_cast<int>(y)) * surface->pitch + static_cast<int>(x) * 4;
        return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
}
#endif

Vector2 Centre(World& w, const std::string& path) {
    const Rect r = w.Get<platform::RectTransform>(path).ScreenRect();
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
}

TEST(DemoPause, TheLetterIsOpenedKeptAndShownInThePauseMenusGallery) {
    auto w = herotest::DemoFromItsStart();
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/letter.json");
    auto& box = w->Get<postBox>("PostBox1");
    auto& menu = w->Get<pauseMenu>("PauseMenu");
    auto& stopper = w->Get<playerStopper>("Player");
    for (int f = 1; f <= 660; ++f) {
        script.Apply(f);
        w->Step();
        SCOPED_TRACE("frame " + std::to_string(f));
        if (f == 299) {
            EXPECT_TRUE(w->Object("LetterButton").activeSelf()) << "the hero stands by the box";
        } else if (f == 305) {
            EXPECT_TRUE(w->Object("EnvelopeCanvas/Envelope").activeSelf());
            EXPECT_TRUE(stopper.disableInput);
            EXPECT_TRUE(menu.disablePause);
            EXPECT_FALSE(w->Object("PostBox1/Arrow").activeSelf());
        } else if (f == 425) {
            EXPECT_EQ(platform::Preferences::GetInt("oneOpen"), 1);
            EXPECT_TRUE(Zorvik::SavedGameData::fields().letterFlags[0]);
            EXPECT_TRUE(w->Object("EnvelopeCanvas/Envelope/Close").activeSelf());
        } else if (f == 480) {
            EXPECT_FALSE(w->Object("EnvelopeCanvas/Envelope").activeSelf());
            EXPECT_FALSE(stopper.disableInput);
            EXPECT_FALSE(menu.disablePause);
        } else if (f == 525) {
            EXPECT_TRUE(menu.paused);
            EXPECT_FLOAT_EQ(Time::timeScale(), pauseMenu::PAUSED_TIME_SCALE);
            EXPECT_TRUE(w->Object("PauseCanvas/Main").activeSelf());
            EXPECT_EQ(platform::UiEvents::selected(), &w->Object("PauseCanvas/Main/Resume"));
#if CORVEL_HAS_VIEWER
            Picture p;
            const Vector2 resume = Centre(*w, "PauseCanvas/Main/Resume");
            const Rect r = w->Get<platform::RectTransform>("PauseCanvas/Main/Resume").ScreenRect();
            EXPECT_TRUE(Near(p.At(r.x + 5, resume.y), Color(0.16f, 0.2f, 0.3f, 1))) << "the button";
            EXPECT_TRUE(Near(p.At(resume.x, r.y + r.height + 1), Color(1, 0.85f, 0.3f, 1))) << "its frame";
#endif
        } else if (f == 546) {
            EXPECT_EQ(platform::UiEvents::selected(), &w->Object("PauseCanvas/Main/Gallery"));
        } else if (f == 555) {
            EXPECT_TRUE(menu.galleryMenu);
            EXPECT_FALSE(w->Object("PauseCanvas/Main").activeSelf());
            EXPECT_TRUE(w->Object("PauseCanvas/Gallery/Letter1/Picture").activeSelf());
            EXPECT_EQ(w->Get<platform::RectTransform>("PauseCanvas/Gallery").ScreenRect().y, 0);
#if CORVEL_HAS_VIEWER
            Picture p;
            const Vector2 letter = Centre(*w, "PauseCanvas/Gallery/Letter1/Picture");
            EXPECT_TRUE(Near(p.At(letter.x + 90, letter.y - 60), Color(0.93f, 0.88f, 0.72f, 1)))
                << "the letter";
#endif
        } else if (f == 610) {
            EXPECT_TRUE(menu.paused);
            EXPECT_TRUE(w->Object("PauseCanvas/Main").activeSelf());
            EXPECT_LT(w->Get<platform::RectTransform>("PauseCanvas/Gallery").ScreenRect().y, -900000);
        }
    }
    EXPECT_TRUE(box.isEmpty);
    EXPECT_FALSE(menu.paused);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(stopper.disableInput);
    EXPECT_FALSE(w->Object("PauseCanvas/Backdrop").activeSelf());
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
