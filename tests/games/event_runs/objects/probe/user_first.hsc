show_debug_message("  user 0 first: " + string(event_type) + " " + string(event_number) + " "
                   + string(event_object) + " " + string(event_action));
