// Everything the game needs beyond this object is made while it runs.
show_debug_message('script ' + string(script_execute(twice, 21)));

// A path from (0, 0) to (40, 0), followed at 10 pixels a step.
p = path_add();
path_set_closed(p, false);
path_add_point(p, 0, 0, 100);
path_add_point(p, 40, 0, 100);
show_debug_message('path ' + path_get_name(p) + ' length ' + string(path_get_length(p)));
path_start(p, 10, 0, true);

// A time line whose moment at step 2 reports where the instance is.
t = timeline_add();
timeline_moment_add(t, 2, 'show_debug_message("moment 2 at x " + string(x));');
timeline_index = t;
timeline_speed = 1;

// The walker gets its events now, and a room of its own to walk in.
object_event_add(walker, ev_create, 0, 'n = 0; show_debug_message("walker created in " + room_get_name(room) + " at " + string(x));');
// On its second step the walker's step event replaces itself, and still finishes.
global.replacement = 'show_debug_message("replaced step"); game_end();';
object_event_add(walker, ev_step, 0, 'n += 1; show_debug_message("walker step " + string(n)); if (n == 2) { object_event_clear(walker, ev_step, 0); object_event_add(walker, ev_step, 0, global.replacement); show_debug_message("still running"); }');
r = room_add();
room_set_width(r, 320);
room_instance_add(r, 5, 7, walker);
steps = 0;
