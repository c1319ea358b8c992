// The overlay's per-frame handler.
#pragma once

// After CHud::Draw, game thread.
void OnDrawHud();
