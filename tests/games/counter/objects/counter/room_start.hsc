show_debug_message('room start');
