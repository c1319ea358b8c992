// The game's lifecycle events, handled in one place: each says what every part of
// the mod forgets when the game restarts or its renderer shuts down.
//
// Usage (game thread only; OnModLoad subscribes them): OnShutdownRw before the
// game's RenderWare shutdown; OnGameRestart after the game's restart and its
// re-initialisation.
#pragma once

// Every wheel texture released (the next build tried at once, for a new
// renderer), and the dressing animation forgets the skeleton it poses.
void OnShutdownRw();
// The wheel closed, the queue, the clothing backups and the animation forgotten,
// without touching the game's clothing.
void OnGameRestart();
