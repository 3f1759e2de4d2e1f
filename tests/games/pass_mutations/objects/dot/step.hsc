if (instance_number(dot) > 50) instance_destroy(); y += 2
