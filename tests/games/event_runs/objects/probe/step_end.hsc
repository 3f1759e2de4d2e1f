show_debug_message("end step of " + string(id) + ": " + string(event_type) + " " + string(event_number) + " "
                   + string(event_object) + " " + string(event_action));
