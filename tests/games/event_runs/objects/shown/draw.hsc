// Drawn around the hidden instances between them.
show_debug_message("draw " + string(id));
