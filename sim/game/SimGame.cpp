// Game stand-in (being written).
