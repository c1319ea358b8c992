// Loader stand-in (being written).
