// The per-tick driver of the wheel on the game side.
#pragma once

// After CGame::Process, game thread.
void OnGameProcess();
// After the game's restart and re-initialisation, game thread.
void OnGameRestart();
