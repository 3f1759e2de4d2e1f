mp_grid_draw(global.grid);
