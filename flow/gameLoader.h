#pragma once
#include <vector>

#include "platform/Prelude.h"

// The level's start on "MAIN CONTROLLER". A placeholder: fields only (others read its console flag
// `xbox`); placing hero and dog by start kind comes later.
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
};
