#pragma once
#include <string>

#include "platform/Prelude.h"

namespace platform {
class Animation;
class AudioSource;
class Renderer;
class Rigidbody;
struct Contact;
} // namespace platform

// A crow played by clips: once the hero comes near it takes off, its shadow growing in as it flies on its
// carrier (or dives straight at him), and bullet objects bring it down, the tenth at full health killing
// it. A dead crow falls, fades in its destroy effect, bursts and removes itself. It keeps its state
// across a respawn.
class BirdCollisions : public Behaviour {
public:
    Ref<platform::Rigidbody> this_rigid;
    Ref<platform::Animation> This_anim;
    Ref<Transform> this_transf;
    Ref<Transform> Hero;
    float notice_hero_dist = 20;
    bool Attack_started = false;
    float time_stamp = 0;
    bool Flying = false;
    bool Straigh_down = false;
    float Crow_speed = 3;
    std::string CrowSound;
    std::string CrowDeathSound;
    Ref<platform::AudioSource> Audio;
    Ref<Transform> Parent_to;
    Ref<Transform> ShadowParticle;
    // The materials live on their renderers here: these name the renderer whose material fades.
    Ref<platform::Renderer> ShadowP_Mat;
    float Appear_speed = 0.8f;
    Ref<Transform> ShadowBlastParticle;
    Ref<Transform> ShadowDestroyParticle;
    Ref<platform::Renderer> ShadowDestroyP_Mat;
    float Destroy_speed = 0.8f;
    float Destroy_after = 2;
    bool Unparent_blast = false;
    bool start_attack = false;
    float MaxHealth = 100;
    float Health = 0;
    bool Died = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;
};
