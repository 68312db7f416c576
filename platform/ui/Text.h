/*
 * Holds a text element's content, font size and alignment as plain data.
 */
#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    std::string alignment = "upperLeft";
};

} // namespace platform
