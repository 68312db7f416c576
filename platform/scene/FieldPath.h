#pragma once
#include <string>
#include <string_view>

#include "platform/core/Trace.h"

namespace platform {

class GameObject;

// Reads and writes values by path: "OBJ.Component.field" (OBJ may be "Root/Child"), where Component is a
// registered type name, "transform" (position, localPosition, rotation, eulerAngles, localScale) or
// "gameObject" (activeSelf, tag, layer, name). A field holding a list or a struct can be followed by
// ".key" or "[index]". Inactive objects are found too.
class FieldPath {
public:
    // False with a reason when the path doesn't name a value.
    static bool Read(std::string_view path, Json& out, std::string& error);
    static bool Write(std::string_view path, const Json& value, std::string& error);
    static GameObject* FindAnyObject(std::string_view objectPath);
};

} // namespace platform
