// The log lines: every message has its row, each writer writes exactly its
// row's text with the values in it, and the texts themselves are locked.
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/Logger.h"
#include "sim/Log.h"
#include "tests/MessageLines.h"

namespace {

class MessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logger->SetTag("Vestaro");
        sim::ClearLog();
    }
    static std::string OnlyLine() {
        const std::vector<sim::LogLine> lines = sim::LogLines();
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? std::string() : lines.back().text;
    }
};

TEST_F(MessagesTest, EachWriterWritesItsRowWithItsValues) {
    for (const MessageText& row : kMessages) {
        if (std::strchr(row.text, '%') != nullptr) continue;  // those take values, below
        sim::ClearLog();
        LogMessage(row.message);
        EXPECT_EQ(OnlyLine(), row.text);
    }
    int hierarchy = 0;
    const struct {
        void (*write)(const void*);
        std::string expected;
    } cases[] = {
        {[](const void*) { LogEventSymbolMissing("drawHud", "_ZN4CHud4DrawEv"); },
         MessageLine(Message::kEventSymbolMissing, "drawHud", "_ZN4CHud4DrawEv")},
        {[](const void*) { LogEventHookFailed("gameProcess"); },
         MessageLine(Message::kEventHookFailed, "gameProcess")},
        {[](const void*) { LogAnimationStarted(4, 32, 1.3449f); },
         MessageLine(Message::kAnimationStarted, 4, 32, static_cast<double>(1.3449f))},
        {[](const void* h) { LogSkeletonNotRecognised(7, h); },
         MessageLine(Message::kSkeletonNotRecognised, 7, static_cast<const void*>(&hierarchy))},
        {[](const void*) { LogScreenOutOfRange(-1, 720, 100, 16384); },
         MessageLine(Message::kScreenOutOfRange, -1, 720, 100, 16384)},
        {[](const void*) { LogWheelTextureTooLarge(16384, 8815, 8192, 4096); },
         MessageLine(Message::kWheelTextureTooLarge, 16384, 8815, 8192, 4096)},
        {[](const void*) { LogTextureDrawFault("vector::_M_range_check"); },
         MessageLine(Message::kTextureDrawFault, "vector::_M_range_check")},
    };
    sim::SetDrawingFaultsAllowed(true);  // the fault line is written here on purpose
    for (const auto& c : cases) {
        sim::ClearLog();
        c.write(&hierarchy);
        EXPECT_EQ(OnlyLine(), c.expected);
    }
    sim::SetDrawingFaultsAllowed(false);
    EXPECT_NE(cases[2].expected.find("item 4 mulai (node=32 skala=1.34)"), std::string::npos);
}

// The texts are what players and modders search the log for: an edit of the
// table must be deliberate. FNV-1a over every text with its terminating NUL.
TEST(MessagesTable, TextsAreLocked) {
    uint32_t hash = 2166136261u;
    for (const MessageText& row : kMessages) {
        for (const char* c = row.text;; ++c) {
            hash ^= static_cast<uint8_t>(*c);
            hash *= 16777619u;
            if (*c == '\0') break;
        }
    }
    EXPECT_EQ(sizeof kMessages / sizeof kMessages[0], 24u);
    EXPECT_EQ(hash, 0xf59a4ffau) << std::hex << hash;
}

}  // namespace
