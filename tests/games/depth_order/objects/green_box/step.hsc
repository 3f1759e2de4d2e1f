t += 1
if (t == 2) depth = -5
