// Each ball sets off diagonally, the direction taken from its id so that every run
// of the demo looks the same.
hspeed = 2 - 4 * (id mod 2);
vspeed = 1.5 - 3 * ((id div 2) mod 2);
image_speed = 0.1;
