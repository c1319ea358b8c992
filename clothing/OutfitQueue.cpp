#include "clothing/OutfitQueue.h"

void OnGameProcess() {}
void OnGameRestart() {}
