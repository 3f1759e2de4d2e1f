global.library_ready = 1;
