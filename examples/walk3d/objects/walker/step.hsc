if (keyboard_check(vk_left)) look += 4;
if (keyboard_check(vk_right)) look -= 4;
var step;
step = 0;
if (keyboard_check(vk_up)) step = 3;
if (keyboard_check(vk_down)) step = -3;
var nx, ny;
nx = x + lengthdir_x(step, look);
ny = y + lengthdir_y(step, look);
// The walls stop the walker a little before them.
if (nx > 10 && nx < 310) x = nx;
if (ny > 10 && ny < 310) y = ny;
