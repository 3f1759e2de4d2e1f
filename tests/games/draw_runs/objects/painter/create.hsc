drawn = 0
