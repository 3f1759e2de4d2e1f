// The first instance gives the running event a second action: it runs at the end of
// this very run, and for every instance after.
if (!global.grown) {
  global.grown = true;
  object_event_add(grower, ev_step, ev_step_normal, 'show_debug_message("  added action for " + string(id));');
}
show_debug_message("grower " + string(id));
