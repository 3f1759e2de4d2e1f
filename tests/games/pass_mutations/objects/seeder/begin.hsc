if (instance_number(seeder) > 20) instance_destroy(); else instance_create(x, y + 1, dot)
