alarm[0] = 1;
