show_debug_message('late_one drawn in frame ' + string(global.frame))
