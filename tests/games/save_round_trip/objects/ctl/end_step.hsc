if (t == 2) game_save(global.file);
