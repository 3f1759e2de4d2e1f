// A code action marked relative makes the action functions it calls relative, but not
// those of an event it runs; they are relative again once that event is over.
action_move_to(4, 0);
show_debug_message("relative move: " + string(x));
event_user(0);
action_move_to(1, 0);
show_debug_message("relative again: " + string(x));
