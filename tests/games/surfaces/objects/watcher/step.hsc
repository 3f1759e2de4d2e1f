show_debug_message('after the fade, kind ' + string(transition_kind) + ' screen ' + string(draw_getpixel(1, 1)));
show_debug_message('defined ' + string(transition_define(30, 'scr_wipe')) + ' ' + string(transition_exists(30))
                   + ' ' + string(transition_exists(22)));
// Kinds outside 1-999999 are accepted but not defined; unknown names are refused.
show_debug_message('kind 0: ' + string(transition_define(0, 'scr_wipe')) + ' ' + string(transition_exists(0))
                   + ', unknown: ' + string(transition_define(31, 'no_such_script')));
transition_steps = 2;
transition_kind = 30;
room_goto_next();
