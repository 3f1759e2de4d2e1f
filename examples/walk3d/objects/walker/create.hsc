// A square hall of 320 × 320 with a few pillars; the walker stands 10 above the floor.
d3d_start();
d3d_set_culling(false);
d3d_set_lighting(true);
// Daylight from above and a lamp in the middle of the hall, below the ceiling height.
d3d_light_define_direction(0, 0.3, 0.5, -1, c_gray);
d3d_light_enable(0, true);
d3d_light_define_point(1, 160, 160, 30, 800, c_white);
d3d_light_enable(1, true);
d3d_set_fog(true, c_black, 100, 600);
look = 0;
pillars = d3d_model_create();
d3d_model_cylinder(pillars, 60, 60, 0, 80, 80, 40, 1, 1, true, 16);
d3d_model_cylinder(pillars, 240, 60, 0, 260, 80, 40, 1, 1, true, 16);
d3d_model_cone(pillars, 60, 240, 0, 80, 260, 40, 1, 1, true, 16);
d3d_model_ellipsoid(pillars, 230, 230, 0, 270, 270, 40, 1, 1, 16);
