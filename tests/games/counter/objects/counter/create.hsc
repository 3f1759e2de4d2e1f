show_debug_message('create');
n = 0;
