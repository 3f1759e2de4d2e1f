frames = 0;
