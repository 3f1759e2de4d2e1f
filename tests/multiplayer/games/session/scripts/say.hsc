// Prints a line tagged with this player's name.
show_debug_message(global.me + ': ' + argument0);
