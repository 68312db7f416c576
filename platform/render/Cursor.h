/*
 * Static access to cursor visibility, with no state of its own.
 */
#pragma once

namespace platform {

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool on);
};

} // namespace platform
