frame = 0
