global.frame = 0
