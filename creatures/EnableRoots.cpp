#include "creatures/EnableRoots.h"

PLATFORM_REGISTER(EnableRoots, platform::Behaviour, FIELDS(Birds, enabled, Roots, Crow_high))

void EnableRoots::OnUpdate() {
    if (enabled) return;
    // A bird reads as gone once its removal has taken place; one removed during this frame counts next
    // frame. The count ends before anything is switched on, whose callbacks may remove more.
    size_t gone = 0;
    for (const auto& bird : Birds)
        if (!bird) ++gone;
    if (gone < Birds.size()) return;
    if (Roots) Roots->SetActive(true);
    enabled = true;
    if (Crow_high && !Crow_high->activeInHierarchy()) Crow_high->SetActive(true);
}
