v = 0;
show_debug_message('box create');
