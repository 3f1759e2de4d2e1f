path_start(pth_line, 4, 0, false);
