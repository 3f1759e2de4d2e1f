// The map made in the first run outlives the restart, so the second run's map takes
// the next id; what the first run set elsewhere must be gone.
m = ds_map_create();
if (m == 0) {
  ds_map_add(0, 'runs', 1);
  global.mark = 'run one';
  score = 50;
  lives = 3;
  draw_set_color(c_red);
  instance_create(0, 0, extra);
} else {
  ds_map_replace(0, 'runs', ds_map_find_value(0, 'runs') + 1);
}
show_debug_message('run ' + string(ds_map_find_value(0, 'runs')) + ': map ' + string(m)
  + ', global.mark ' + string(variable_global_exists('mark'))
  + ', score ' + string(score) + ', lives ' + string(lives)
  + ', red ' + string(draw_get_color() == c_red)
  + ', extras ' + string(instance_number(extra)));
