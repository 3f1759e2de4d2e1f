x += 1; if (instance_number(runner) > 40) instance_destroy()
