#pragma once
#include <string>

#include "platform/Prelude.h"

// One line of the on-screen log.
struct Log {
    std::string Message; // "[" + the short date + "] : " + the message given
    Color MessageColor;  // its alpha is not drawn
    float Time = 0;      // seconds the line stays
    float StartTime = 0; // game time when it was made

    Log(const std::string& message, const Color& messageColor, float time);
    bool operator==(const Log& o) const;
};
