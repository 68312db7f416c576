#pragma once
#include <string>

#include "platform/Prelude.h"

namespace platform {
class Image;
class Collider;
} // namespace platform
class pauseMenu;

namespace Zorvik {

class GrabTuvoTutorial;

// A chapter's title card on its trigger: the first collider to enter (no tag test) fades the card in
// over `fadeTimer`, holds it, and fades it out, with pausing locked meanwhile. Its key `chapter` is 0
// again at every load, so the card shows once per load. A card with `checkRatingPrompt` arms the rate
// prompt once; the chapter 2 card starts the dog zone's double-jump prompt.
class chapterScene : public Behaviour {
public:
    Ref<platform::Image> chapterName;
    float fadeTimer = 1.f;
    float stayTime = 1.f;
    float fadeTime = 0.f;
    bool fadeIn = false;
    bool fadeOut = false;
    bool checkRatingPrompt = false;
    bool chapterEntered = false;
    Ref<pauseMenu> pauseScript;
    std::string chapter;
    Ref<GrabTuvoTutorial> tutScript;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnUpdate() override;
    // For a listener of a rating dialog's OnClosed.
    void onRatingDialogClosed();
};

} // namespace Zorvik
