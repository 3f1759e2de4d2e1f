steps += 1;
if (collision_point(x, y, obj_wall, false, false) != noone) touched = 1;
if (point_distance(x, y, goal_x, goal_y) < 0.5 && path_index == -1) {
  show_debug_message('runner arrived after ' + string(steps) + ' steps; touched a wall: ' + string(touched));
  global.arrived += 1;
  path_end();
  goal_x = -1000;
}
if (global.arrived == 2) game_end();
if (steps > 2000) {
  show_debug_message('gave up');
  game_end();
}
