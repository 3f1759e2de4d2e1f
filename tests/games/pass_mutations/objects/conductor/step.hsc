// Every pass of a step (begin, step, end, alarms, collisions, draw) and the with
// statements inside them make, change, destroy, deactivate and reactivate instances of
// objects that may have none yet, while the pass walks its lists. Faller instances turn
// into conductors, so later steps run this several times. The counts printed must stay
// as they are, and nothing may read freed memory (the checked build runs this too).
global.n += 1
with (runner) { instance_create(x, 5, dot); if (global.n mod 3 == 0) instance_change(painter, true) }
with (all) { if (object_index == seeder && global.n mod 2 == 0) instance_deactivate_object(faller) }
with (seeder) { instance_create(x, 9, faller); depth = -global.n }
if (global.n mod 4 == 0) instance_activate_all()
if (global.n > 60) game_end()
show_debug_message(string(global.n) + " " + string(instance_number(runner)) + " " + string(instance_number(seeder)) + " " + string(instance_number(faller)) + " " + string(instance_number(painter)) + " " + string(instance_number(dot)) + " " + string(instance_count))
