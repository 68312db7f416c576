/*
 * Forwards quality and sync settings to the current engine's render module, limiting values on the
 * way in.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/render/RenderModule.h"

namespace platform {

int QualitySettings::GetQualityLevel() {
    return RenderModule::Current().quality;
}
void QualitySettings::SetQualityLevel(int level) {
    // With three levels the top index is 2, so 7 is stored as 2 and -1 as 0.
    RenderModule::Current().quality = std::clamp(level, 0, kLevels - 1);
}
int QualitySettings::vSyncCount() {
    return RenderModule::Current().vSync;
}
void QualitySettings::SetVSyncCount(int count) {
    RenderModule::Current().vSync = std::max(0, count);
}

} // namespace platform
