made = 0
total = 0
show_debug_message("created " + string(id) + " at " + string(x))
