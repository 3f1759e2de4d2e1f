// What an event sees of itself, before and after an event it runs: the action index
// stays where the inner event's last action left it.
show_debug_message("step of " + string(id) + ": " + string(event_type) + " " + string(event_number) + " "
                   + string(event_object) + " " + string(event_action));
event_user(0);
show_debug_message("back in " + string(id) + ": " + string(event_type) + " " + string(event_number) + " "
                   + string(event_object) + " " + string(event_action));
