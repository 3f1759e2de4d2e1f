phase = 0;
goal_x = 144;
goal_y = 176;
