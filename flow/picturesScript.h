#pragma once
#include <array>

#include "platform/Prelude.h"

// One slot of the letters gallery: shows its letter's picture while the letter's box is empty. A letter
// stored in an earlier play (its key exactly 1 at start) empties its box once, so it shows from the start.
class picturesScript : public Behaviour {
public:
    Ref<GameObject> myPicture;
    Ref<GameObject> myPostBox; // carries postBox
    // Which of the twelve letters this slot shows.
    bool one = false, two = false, three = false, four = false, five = false, six = false, seven = false,
         eight = false, nine = false, ten = false, eleven = false, twelve = false;
    // The keys "oneOpen" to "twelveOpen" as read at start.
    int oneOpen = 0, twoOpen = 0, threeOpen = 0, fourOpen = 0, fiveOpen = 0, sixOpen = 0, sevenOpen = 0,
        eightOpen = 0, nineOpen = 0, tenOpen = 0, elevenOpen = 0, twelveOpen = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    // Letter k's flag and read value, k from 0 (one) to 11 (twelve).
    static const std::array<bool picturesScript::*, 12> flags_;
    static const std::array<int picturesScript::*, 12> read_;
};
