// The wheel's textures.
#pragma once

// Before the game's RenderWare shutdown, game thread.
void OnShutdownRw();
