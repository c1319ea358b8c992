/*
 * Passes shutdown and restart on to the parts that hold state; the toggle queue is emptied here
 * directly, through its count.
 */
#include "mod/Lifecycle.h"

#include "anim/Dressing.h"
#include "clothing/Clothing.h"
#include "clothing/ToggleQueue.h"
#include "input/WheelInput.h"
#include "overlay/WheelTextures.h"

void OnShutdownRw() {
    ReleaseWheelTextures();
    ForgetFailedWheelBuild();
    ForgetPlayerSkeleton();
}

void OnGameRestart() {
    ResetWheelForRestart();
    ForgetClothingBackups();
    ResetDressing();
    toggleQueue.count = 0;
}
