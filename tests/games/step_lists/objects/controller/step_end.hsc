// The deactivated instance comes back at the end of the room order.
instance_activate_all();
show_debug_message("early at " + string(early.x) + ", walker at " + string(walker.x) + ", sleeper at " + string(sleeper.x));
with (late) show_debug_message("late " + string(id) + " at " + string(y));
with (spawned) show_debug_message("spawned at " + string(x));
