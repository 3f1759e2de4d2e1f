frames = 0;
// A soft background chord under the whole demo.
sound_loop(snd_ambience);
// The player leaves a glowing trail: a particle type whose look depends on nothing
// random, so that every run of the demo looks the same.
global.trail_system = part_system_create();
part_system_depth(global.trail_system, 0);
global.trail = part_type_create();
part_type_shape(global.trail, pt_shape_flare);
part_type_size(global.trail, 0.5, 0.5, -0.01, 0);
part_type_color2(global.trail, c_yellow, c_red);
part_type_alpha2(global.trail, 0.9, 0);
part_type_blend(global.trail, true);
part_type_life(global.trail, 40, 40);
