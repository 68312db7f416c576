#include "flow/gameLoader.h"

PLATFORM_REGISTER(gameLoader, platform::Behaviour,
                  FIELDS(tuvo, player, canloadgame, haveTuvo, loadGame, muteAllMusic, introSequence, xbox,
                         dataLoaded, chapters, chapter, controlsUI, forceTutorials, forceNoTutorials,
                         forceNoDoorTutorial),
                  PLACEHOLDER())
