show_debug_message('alarm');
