path_start(pth_short, 2, 0, false);
