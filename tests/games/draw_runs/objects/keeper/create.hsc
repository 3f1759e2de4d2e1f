frames = 0
global.again = false
