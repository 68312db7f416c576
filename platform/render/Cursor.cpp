/*
 * Reads and writes the cursor flag held by the current engine's render module.
 */
#include "platform/render/Cursor.h"

#include "platform/render/RenderModule.h"

namespace platform {

bool Cursor::visible() {
    return RenderModule::Current().cursorVisible;
}
void Cursor::SetVisible(bool on) {
    RenderModule::Current().cursorVisible = on;
}

} // namespace platform
