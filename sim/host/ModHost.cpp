// Host side (being written).
