// A log line as the library writes it, from the library's own table of texts.
#pragma once

#include <cstdio>
#include <string>

#include "platform/Messages.h"

template <typename... Values>
std::string MessageLine(Message message, Values... values) {
    if constexpr (sizeof...(Values) == 0) {
        return MessageTextOf(message);  // written as it is (LogMessage)
    } else {
        char line[2048];
        std::snprintf(line, sizeof line, MessageTextOf(message), values...);
        return line;
    }
}
