/*
 * Polls "Cancel" at each update and passes a press on to the menu's chapterQuit().
 */
#include "mobile/ChapterBackDetect.h"

#include "flow/StartGameMenu.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::ChapterBackDetect, platform::Behaviour, FIELDS(menu))

namespace Zorvik {

void ChapterBackDetect::OnUpdate() {
    if (platform::TouchControls::GetButtonDown("Cancel")) menu->chapterQuit();
}

} // namespace Zorvik
