a[31999, 2] = 1; with (all) { y = 2; other.z = 3 }
switch (x) { case 1: break; default: r = $1F << 3 }