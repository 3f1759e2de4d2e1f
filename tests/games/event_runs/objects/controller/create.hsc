global.grown = false;
steps = 0;
