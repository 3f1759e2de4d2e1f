kept = 1;
