global.n = 0; alarm[0] = 1
