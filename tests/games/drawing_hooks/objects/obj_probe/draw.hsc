// A negative subimage draws the frame the instance shows.
draw_sprite(sprite_index, -1, 0, 0);
show_debug_message('frame ' + string(draw_getpixel(1, 1)));
// Tiling covers the whole room, also where it lies beyond the drawing region: room
// point (300, 220) shows at region pixel (150, 110) through the half-size view.
draw_background_tiled(bg_dot, 0, 0);
show_debug_message('tiled ' + string(draw_getpixel(150, 110)));
game_end();
