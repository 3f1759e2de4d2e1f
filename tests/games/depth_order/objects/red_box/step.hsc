t += 1
if (t == 3) depth = -10
// Steps with no change between the changes: the order found last still holds.
if (t == 5) depth = 5
if (t == 6) with (green_box) depth = 20
