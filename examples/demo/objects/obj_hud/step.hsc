// One trail particle a step where the player is.
with (obj_player) part_particles_create(global.trail_system, x, y, global.trail, 1);
