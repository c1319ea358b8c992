// PNG missing.
