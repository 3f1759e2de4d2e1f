show_debug_message('start ' + string(d3d_start()));
show_debug_message('again ' + string(d3d_start()));
frame = 0;
model = d3d_model_create();
d3d_model_block(model, -10, -10, 0, 10, 10, 20, 1, 1);
show_debug_message('saved ' + string(d3d_model_save(model, temp_directory + '/block.d3d')));
d3d_model_clear(model);
show_debug_message('loaded ' + string(d3d_model_load(model, temp_directory + '/block.d3d')));
show_debug_message('missing ' + string(d3d_model_load(model, 'nothing_here.d3d')));
