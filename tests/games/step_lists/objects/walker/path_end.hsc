show_debug_message("end of path of walker");
// Both lates fall from this pass on, but taking the earlier instance out of the room
// order shifts the first late into the place just passed.
with (late) gravity = 1;
with (early) hspeed = 3;
instance_deactivate_object(early);
// Made in the pass: moves from the next step.
instance_create(0, 0, spawned);
