show_debug_message("alarm 0 of sleeper");
// A path started here is followed in this step's motion.
path_start(pth_short, 1, 0, false);
