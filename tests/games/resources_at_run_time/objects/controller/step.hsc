steps += 1;
show_debug_message('step ' + string(steps) + ' x ' + string(x));
if (steps == 6) {
  show_debug_message('going to ' + room_get_name(r));
  room_goto(r);
}
