// PNG (being written).
