t += 1
if (t == 3) depth = -10
