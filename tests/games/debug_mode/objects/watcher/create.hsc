n = 0;
show_debug_message('debug build');
