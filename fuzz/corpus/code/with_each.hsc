with (all) { n = id mod 7; m = 0 }
with (all) { n += 1; if (id == 100002) continue; other.m += n }
with (1) { k = other.n; with (other) k = 1; break }
each(all, 1); each(1, 0); each(noone, 3)
with (100002) { instance_destroy(); z = 1 } with (1) w = 2
