if (variable_local_exists("done")) exit;
done = 1;
// A box keeps the sprite origin it was made with until the instance changes again.
x = 40;
sprite_set_offset(spr_two, 4, 0);
show_debug_message("box " + string(bbox_left) + " to " + string(bbox_right));
x = 41;
show_debug_message("box " + string(bbox_left) + " to " + string(bbox_right));
x = 60;
image_xscale = 2;
sprite_set_offset(spr_two, 0, 0);
if (collision_point(53, y, boxed, false, false) == id) show_debug_message("point in the box made before the change");
else show_debug_message("point outside");
show_debug_message("box " + string(bbox_left) + " to " + string(bbox_right));
