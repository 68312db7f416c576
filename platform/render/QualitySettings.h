#pragma once

namespace platform {

// Quality levels 0 (highest) to 2, and vertical sync.
class QualitySettings {
public:
    static constexpr int kLevels = 3;
    static int GetQualityLevel();
    static void SetQualityLevel(int level); // clamped to 0..2
    static int vSyncCount();
    static void SetVSyncCount(int count); // 0 or more
};

} // namespace platform
