steps = 0;
image_speed = 0;
