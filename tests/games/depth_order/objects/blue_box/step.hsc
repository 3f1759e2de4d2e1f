t += 1
if (t == 2) depth = -7
if (t == 3) instance_destroy()
