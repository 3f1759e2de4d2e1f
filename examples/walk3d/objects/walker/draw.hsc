d3d_set_projection_ext(x, y, 10, x + lengthdir_x(10, look), y + lengthdir_y(10, look), 10, 0, 0, 1, 60, 640 / 480, 1, 1000);
draw_set_color(c_gray);
d3d_draw_floor(0, 0, 0, 320, 320, 0, -1, 1, 1);
draw_set_color(c_maroon);
// Walls run so that their normals face into the hall, towards the lamp.
d3d_draw_wall(320, 0, 0, 0, 0, 40, -1, 1, 1);
d3d_draw_wall(320, 320, 0, 320, 0, 40, -1, 1, 1);
d3d_draw_wall(0, 320, 0, 320, 320, 40, -1, 1, 1);
d3d_draw_wall(0, 0, 0, 0, 320, 40, -1, 1, 1);
draw_set_color(c_teal);
d3d_model_draw(pillars, 0, 0, 0, -1);
draw_set_color(c_olive);
d3d_draw_block(150, 40, 0, 170, 60, 20, -1, 1, 1);
