draw_surface(s, 0, 0);
draw_surface_stretched(c, 16, 0, 8, 8);
if (n == 0) {
  show_debug_message('screen ' + string(draw_getpixel(1, 1)) + ' ' + string(draw_getpixel(12, 12)) + ' '
                     + string(draw_getpixel(21, 1)) + ' ' + string(draw_getpixel(17, 1)));
}
show_debug_message('tile pixels ' + string(draw_getpixel(44, 4)) + ' ' + string(draw_getpixel(44, 28)));
