show_debug_message("base step of " + string(id) + " as " + string(object_index));
// The second child becomes another object in the middle of the first step's pass.
if (id == 100002 && variable_local_exists("done") == false) {
  done = 1;
  with (100003) instance_change(changed, false);
}
