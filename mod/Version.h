// The mod's version, written once: ModInfo's version text (the loader shows it),
// the name of the release archive (scripts/package-release.sh reads it from this
// line) and the newest entry of CHANGELOG.md.
#pragma once

inline constexpr const char* kModVersionText = "1.1";
