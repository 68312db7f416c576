#pragma once
#include <string>

#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// A letter box. Near it (within 3 units) the letter button shows; "Letter" opens it: the envelope comes
// up with the hero's input and the pause locked, and after 4 s the letter is stored under its key
// (`pictureIndex`, one of "oneOpen" to "twelveOpen") and in the saved-game record. "Cancel", "Start" or
// a mouse release closes it again; a box opens once per scene. The last box asks for the letters
// achievement when the set is complete. Boxes take no part in the world reset.
class postBox : public Behaviour {
public:
    std::string pictureIndex;
    bool firstBox = false;
    bool lastBox = false;
    bool open = false;
    bool canOpen = true;
    bool canClose = false;
    bool letterOpen = false;
    bool disablePlayer = false;
    bool countOpen = true;
    bool isEmpty = false;
    bool _isNear = false;
    bool _allUnlocked = false;
    Ref<GameObject> envelope;
    Ref<platform::Animator> envelopeAnim;
    Ref<GameObject> myCloth;
    Ref<GameObject> dummyCloseBtnObj;
    Ref<GameObject> myBackButton;
    Ref<GameObject> postBoxMessage;
    Ref<GameObject> myArrow;
    Ref<GameObject> controlsGrp;
    Ref<GameObject> letterBtnObj;
    Ref<GameObject> player;
    Ref<GameObject> playerCamera;
    Ref<GameObject> grabBox;
    Ref<GameObject> eventSys;
    Ref<GameObject> pause;
    Ref<GameObject> bg;

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;
    void Back();
    Routine OpenSequence();
    Routine CloseSequence();
    // Whether more than ten of the twelve letters are stored.
    static bool _unlockedAllOthers();

private:
    void LockHero(bool locked);
    // The envelope background's pictures on or off; the object itself stays, as it is found by name.
    void ShowBackground(bool shown);
};
