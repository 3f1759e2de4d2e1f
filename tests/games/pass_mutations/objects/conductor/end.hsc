with (dot) { if (global.n mod 5 == 0) instance_destroy() }
with (faller) { instance_create(x + 1, y, runner); if (instance_number(faller) > 30) instance_destroy() }
