// A picture made once in a surface and drawn every frame.
s = surface_create(16, 16);
show_debug_message('surface ' + string(s) + ' ' + string(surface_get_width(s)) + 'x' + string(surface_get_height(s)));
surface_set_target(s);
draw_clear_alpha(c_blue, 1);
draw_set_color(c_yellow);
draw_rectangle(0, 0, 7, 7, false);
surface_reset_target();
show_debug_message('pixels ' + string(surface_getpixel(s, 1, 1)) + ' ' + string(surface_getpixel(s, 12, 12)));
// A second surface gets the left half of the first.
c = surface_create(16, 16);
surface_set_target(c);
draw_clear(c_black);
surface_reset_target();
surface_copy_part(c, 8, 0, s, 0, 0, 8, 16);
show_debug_message('copied ' + string(surface_getpixel(c, 9, 1)) + ' ' + string(surface_getpixel(c, 1, 1)));
tile = tile_add(bg_tile, 0, 0, 1, 1, 40, 0, 1000);
tile_set_scale(tile, 8, 8);
show_debug_message('tile ' + string(tile_exists(tile)) + ' at ' + string(tile_get_x(tile)));
n = 0;
