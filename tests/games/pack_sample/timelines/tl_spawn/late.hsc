global.finished = 1;
