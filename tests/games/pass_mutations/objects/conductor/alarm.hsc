alarm[0] = 2
with (runner) { alarm[0] = 1 }
with (all) { if (object_index == dot) instance_change(runner, false) }
