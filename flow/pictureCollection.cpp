/*
 * Registers the twelve letter flags and the pictures object as fields, without behaviour.
 */
#include "flow/pictureCollection.h"

PLATFORM_REGISTER(pictureCollection, platform::Behaviour,
                  FIELDS(gotOne, gotTwo, gotThree, gotFour, gotFive, gotSix, gotSeven, gotEight, gotNine,
                         gotTen, gotEleven, gotTwelve, pictures))
