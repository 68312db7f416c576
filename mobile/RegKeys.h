#pragma once

// Names of preference keys read and written in several places. The shoot-levitated key keeps its
// historical spelling: it is the stored key.
class RegKeys {
public:
    static constexpr const char* MoveTutorialCompleted = "MoveTutorialCompleted";
    static constexpr const char* JumpTutorialCompleted = "JumpTutorialCompleted";
    static constexpr const char* LetterTutorialCompleted = "LetterTutorialCompleted";
    static constexpr const char* ThroughDoorTutorialCompleted = "ThroughDoorTutorialCompleted";
    static constexpr const char* ShootTutorialCompleted = "ShootTutorialCompleted";
    static constexpr const char* ZapTutorialCompleted = "ZapTutorialCompleted";
    static constexpr const char* PullTutorialCompleted = "PullTutorialCompleted";
    static constexpr const char* LevitateTutorialCompleted = "LevitateTutorialCompleted";
    static constexpr const char* ShootLevitatedTutorialCompleted = "ShootLevitaedTutoralCompleted";
    static constexpr const char* GrabTuvoTutorialCompleted = "GrabTuvoTutorialCompleted";
    static constexpr const char* CheckpointUnlockedTemplate = "Checkpoint_{0}_Unlocked";
    static constexpr const char* ChapterUnlockedTemplate = "Chapter_{0}_Unlocked";
    // 1 once the shard of that object name is banked; kept beside the record's banked count, which alone
    // cannot tell a banked shard from one still to be found.
    static constexpr const char* ShardBankedTemplate = "Shard_{0}_Banked";
    static constexpr const char* AssignedRatingFlag = "AssignedRatingFlag";
    static constexpr const char* PromptForRating = "PromptForRating";
    static constexpr const char* RatePromptCounter = "RatePromptCounter";
};
