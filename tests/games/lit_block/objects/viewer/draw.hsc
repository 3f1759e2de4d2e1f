// A camera looking down +z at the room's middle; light travels the same way.
d3d_set_projection_ext(80, 60, -100, 80, 60, 0, 0, -1, 0, 60, 160 / 120, 1, 1000);
d3d_set_lighting(true);
d3d_light_define_direction(0, 0, 0, 1, c_white);
d3d_light_enable(0, frame == 0);
draw_set_color(c_red);
d3d_transform_set_identity();
d3d_transform_stack_push();
d3d_transform_set_translation(80, 60, 0);
d3d_model_draw(model, 0, 0, 0, -1);
d3d_transform_stack_pop();
d3d_set_lighting(false);
draw_set_color(c_lime);
// x grows to the left as seen from this camera: the block shows at the top right.
d3d_draw_block(5, 5, 0, 15, 15, 10, -1, 1, 1);
show_debug_message('frame ' + string(frame) + ' centre ' + string(draw_getpixel(80, 60)) + ' corner ' + string(draw_getpixel(152, 8)) + ' outside ' + string(draw_getpixel(150, 110)));
