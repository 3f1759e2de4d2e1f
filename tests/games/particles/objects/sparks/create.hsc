// A system with one type that lives three steps and leaves two short-lived sparks
// behind when it dies, and an explosion above everything.
global.ps = part_system_create();
part_system_depth(global.ps, -10);
global.spark = part_type_create();
part_type_shape(global.spark, pt_shape_spark);
part_type_life(global.spark, 2, 2);
part_type_color2(global.spark, c_yellow, c_red);
global.pt = part_type_create();
part_type_shape(global.pt, pt_shape_disk);
part_type_size(global.pt, 0.2, 0.4, -0.01, 0);
part_type_speed(global.pt, 1, 2, 0, 0);
part_type_direction(global.pt, 0, 360, 0, 0);
part_type_alpha2(global.pt, 1, 0);
part_type_life(global.pt, 3, 3);
part_type_death(global.pt, 2, global.spark);
part_particles_create(global.ps, 80, 60, global.pt, 4);
show_debug_message('created ' + string(part_particles_count(global.ps)));
global.em = part_emitter_create(global.ps);
part_emitter_region(global.ps, global.em, 20, 140, 20, 100, ps_shape_ellipse, ps_distr_gaussian);
effect_create_above(ef_explosion, 80, 60, 1, c_orange);
effect_create_below(ef_ring, 80, 60, 0, c_white);
n = 0;
