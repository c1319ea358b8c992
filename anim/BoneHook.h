// The hook over the game's RpHAnimHierarchyUpdateMatrices.
//
// Installed by OnModLoad only when the skeleton getter exists. Runs on the game
// thread for every skeleton update of every character.
#pragma once

#include "anim/PoseTargets.h"
#include "platform/Game.h"

// The posing pass of the hook, on a skeleton the game has just updated: recognises
// it, lays the targets' lean, spine bends, leg planting and arm reach over the
// game's matrices and writes back the changed ones (all or nothing). False when
// the skeleton is not recognised (nothing is written).
bool PoseSkeleton(RpHAnimHierarchy* hierarchy, const PoseTargets& targets);

// How far the legs are planted (0..1) for a lean of the hips, in scale units:
// fully from a lean of 0.04 on; below 0.01 they are not planted at all.
float LegPlantWeight(float leanBack, float leanDown, float scale);

extern "C" {
// Trampoline to the game's own matrix update; set by the loader.
extern game::UpdateMatricesFn VT_UpdateMatrices;
// Lets the game compute the matrices, then poses the player's skeleton while a
// dressing animation runs. Returns the game's result on every path.
int HookOf_VT_UpdateMatrices(RpHAnimHierarchy* hierarchy);
}
