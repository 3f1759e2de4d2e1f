// Each tracer runs this in turn: a local array, like every local, is its run's own.
var trail, label;
label = "tracer " + string(id) + " step " + string(x)
if (id == 100001) trail[3] = "kept"
trail[0] = x
x += 1
// The first one ends the game in the second step: the others do not run again.
if (id == 100001 && x == 2) game_end()
show_debug_message(label + ": " + string(trail[0]))
// Only the first tracer gave element 3 a value: the others fail here, and go on next step.
show_debug_message("  element 3: " + trail[3])
