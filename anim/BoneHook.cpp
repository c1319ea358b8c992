#include "anim/BoneHook.h"

extern "C" {
__attribute__((visibility("default"))) game::UpdateMatricesFn VT_UpdateMatrices = nullptr;

__attribute__((visibility("default"))) int HookOf_VT_UpdateMatrices(RpHAnimHierarchy* hierarchy) {
    return VT_UpdateMatrices(hierarchy);
}
}
