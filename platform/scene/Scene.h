#pragma once
#include <string>
#include <vector>

namespace platform {

class GameObject;

// A loaded scene: a label on the objects that came from one scene file (or were created while it was the
// active scene). Objects kept across loads belong to no scene.
class Scene {
public:
    std::string name;
    std::string file;
    int buildIndex = -1;
    uint64_t handle = 0; // unique per load

    // Root objects of this scene, in creation order.
    std::vector<GameObject*> RootObjects() const;
    bool isLoaded() const { return loaded_; }

private:
    friend class Lifecycle;
    bool loaded_ = true;
};

} // namespace platform
