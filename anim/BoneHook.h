// The hook over the game's RpHAnimHierarchyUpdateMatrices.
//
// Installed by OnModLoad only when the skeleton getter exists. Runs on the game
// thread for every skeleton update of every character.
#pragma once

#include "platform/Game.h"

extern "C" {
// Trampoline to the game's own matrix update; set by the loader.
extern game::UpdateMatricesFn VT_UpdateMatrices;
// Lets the game compute the matrices, then poses the player's skeleton while a
// dressing animation runs. Returns the game's result on every path.
int HookOf_VT_UpdateMatrices(RpHAnimHierarchy* hierarchy);
}
