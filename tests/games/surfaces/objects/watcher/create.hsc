show_debug_message('second room, kind ' + string(transition_kind));
