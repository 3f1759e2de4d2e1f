steps = 0
