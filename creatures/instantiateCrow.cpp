/*
 * Fills a crow's place from one of three scene templates. The first update makes the crow, and
 * each later update in which reset_.noOneCanSee() holds destroys it and makes another.
 * crowInstantiated, set at the start of the routine, tells the first creation from the
 * replacements.
 */
#include "creatures/instantiateCrow.h"

#include "creatures/AttackingCrow.h"

PLATFORM_REGISTER(instantiateCrow, platform::Behaviour,
                  FIELDS(assetcrow, assetcrowGeneral, assetcrowGeneralPecking, crow, crowInstantiated,
                         generalCrow, generalCrowPecking, player, theClones),
                  ROUTINES(InstantiateCrow))

void instantiateCrow::OnStart() {
    player = GameObject::Find("Player");
    assetcrow = GameObject::Find("BIRDENEMYFOREST");
    assetcrowGeneral = GameObject::Find("BIRDENEMYGENERAL");
    assetcrowGeneralPecking = GameObject::Find("BIRDENEMYGENERALPECKING");
    theClones = GameObject::Find("BIRDENEMYFOREST");
    reset_.Find();
    // With both flags set the general crow wins because InstantiateCrow tests it first; this just
    // reports the setting.
    if (generalCrow && generalCrowPecking)
        Debug::Warning(
            "instantiateCrow: both 'generalCrow' and 'generalCrowPecking' are set; the general crow "
            "is made",
            &gameObject());
}

void instantiateCrow::OnUpdate() {
    if (reset_.noOneCanSee() && crowInstantiated) {
        // The template's sounds, not those of the crow going: that one's instances go with it.
        auto& clones = theClones->Need<AttackingCrow>();
        clones.crowIdle.Stop(platform::StopMode::AllowFadeOut);
        clones.crowAttack.Stop(platform::StopMode::AllowFadeOut);
        clones.deathCrow.Stop(platform::StopMode::AllowFadeOut);
        // Comes before the routine starts, because the routine overwrites crow, the reference to
        // the old bird.
        platform::Destroy(crow);
        StartRoutine("InstantiateCrow");
    }
    if (!crowInstantiated) StartRoutine("InstantiateCrow");
}

Routine instantiateCrow::InstantiateCrow() {
    crowInstantiated = true;
    // With neither flag set the forest template is used.
    const Ref<GameObject>& from = generalCrow          ? assetcrowGeneral
                                  : generalCrowPecking ? assetcrowGeneralPecking
                                                       : assetcrow;
    crow = platform::Instantiate(*from, transform().position(), transform().rotation());
    co_await WaitSeconds(0.1);
}
