#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Prelude.h"

namespace Zorvik {
class MoveTutorial;
}

// The level's start, on "MAIN CONTROLLER". From the keys the title or the checkpoint selector wrote it
// decides the start kind (continue, chapter start, checkpoint-selector start, new game), places hero and
// dog before any other component is created, writes the dog, met and tutorial keys the kind asks for,
// plays the intro fall on a new game and, after a continue or chapter start, puts hero and dog at the
// saved position again in every frame of the respawn blackout. Each start is traced ("level.start").
class gameLoader : public Behaviour {
public:
    Ref<GameObject> tuvo;
    Ref<GameObject> player;
    int canloadgame = 0;
    int haveTuvo = 0;
    bool loadGame = true;
    bool muteAllMusic = false;
    Ref<GameObject> introSequence;
    bool xbox = false;
    bool dataLoaded = false;
    std::vector<Ref<GameObject>> chapters;
    int chapter = 0;
    Ref<GameObject> controlsUI;
    bool forceTutorials = false;
    bool forceNoTutorials = false;
    bool forceNoDoorTutorial = false;
    Ref<Zorvik::MoveTutorial> moveTutor;

    static constexpr int CHAPTER_COUNT = 7;
    // The start point of each chapter, by chapter number.
    static const std::array<const char*, CHAPTER_COUNT> chapterPoints;
    // The ten tutorial keys, always written together and in this order.
    static const std::array<const char*, 10> tutorialKeys;
    // Where the hero waits until a start kind places him.
    static constexpr Vector3 PARKING{0, 2000, 0};

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

    // The saved "x", "y", "z"; each missing or unusable coordinate is this object's own.
    Vector3 SavedPosition() const;

private:
    // False when a step ended the placement (the reason is logged and traced).
    bool Place(std::string& kind);
    bool Stop(const std::string& kind, const std::string& why);
    static void WriteTutorialKeys(int value);
};
