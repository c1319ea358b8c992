/*
 * Pairs each format in the message table with its values and passes them to the kit's logger.
 * Variadic arguments are not converted to what a format expects, so a placeholder changed in the
 * table needs the same change in its writer here.
 */
#include "platform/Messages.h"

#include "platform/Logger.h"

// The formats come from the table; the argument types here are the ones each
// format names (a test formats every line through these writers).
void LogMessage(Message message) {
    // The text goes through "%s", so a percent sign in it is printed as it stands instead of
    // consuming an argument.
    logger->Info("%s", MessageTextOf(message));
}

void LogEventSymbolMissing(const char* event, const char* symbol) {
    logger->Info(MessageTextOf(Message::kEventSymbolMissing), event, symbol);
}

void LogEventHookFailed(const char* event) {
    logger->Info(MessageTextOf(Message::kEventHookFailed), event);
}

// Item 2 with 31 nodes and scale 1.5 logs "[Vestaro] animasi item 2 mulai (node=31 skala=1.50)".
void LogAnimationStarted(int32_t item, int32_t nodeCount, float scale) {
    logger->Info(MessageTextOf(Message::kAnimationStarted), static_cast<int>(item),
                 static_cast<int>(nodeCount), static_cast<double>(scale));
}

void LogSkeletonNotRecognised(int32_t code, const void* hierarchy) {
    logger->Info(MessageTextOf(Message::kSkeletonNotRecognised), static_cast<int>(code), hierarchy);
}

void LogScreenOutOfRange(int32_t width, int32_t height, int32_t minSide, int32_t maxSide) {
    logger->Info(MessageTextOf(Message::kScreenOutOfRange), static_cast<int>(width),
                 static_cast<int>(height), static_cast<int>(minSide), static_cast<int>(maxSide));
}

// All four values are integers, so two in the wrong order would still compile and log a misleading
// line.
void LogWheelTextureTooLarge(int32_t width, int32_t height, int32_t side, int32_t maxSide) {
    logger->Info(MessageTextOf(Message::kWheelTextureTooLarge), static_cast<int>(width),
                 static_cast<int>(height), static_cast<int>(side), static_cast<int>(maxSide));
}

void LogTextureDrawFault(const char* what) {
    logger->Info(MessageTextOf(Message::kTextureDrawFault), what);
}
