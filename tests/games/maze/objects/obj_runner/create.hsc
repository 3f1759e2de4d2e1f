// A grid over the maze with the walls' cells forbidden, then a path through it.
global.grid = mp_grid_create(0, 0, 10, 8, 16, 16);
mp_grid_add_instances(global.grid, obj_wall, false);
goal_x = 7 * 16 + 8;
goal_y = 4 * 16 + 8;
show_debug_message('pocket reachable: ' + string(mp_grid_path(global.grid, pth_route, x, y, 24, 104, true)));
show_debug_message('goal reachable: ' + string(mp_grid_path(global.grid, pth_route, x, y, goal_x, goal_y, true)));
path_start(pth_route, 4, 0, true);
steps = 0;
touched = 0;
global.arrived = 0;

// sleep waits in every run: the clock shows it.
t = current_time;
sleep(30);
if (current_time - t >= 30) show_debug_message('slept');
