// Straight ahead until the wall stops it, then round the wall through the field.
if (phase == 0) {
  mp_linear_step(goal_x, goal_y, 4, false);
  if (x == xprevious) {
    show_debug_message('walker stopped at ' + string(x));
    phase = 1;
  }
} else if (phase == 1) {
  if (mp_potential_step(goal_x, goal_y, 4, false)) {
    show_debug_message('walker arrived at ' + string(x) + ',' + string(y));
    global.arrived += 1;
    phase = 2;
  }
}
