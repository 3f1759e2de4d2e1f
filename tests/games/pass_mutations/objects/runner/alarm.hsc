instance_create(x, y, painter); instance_change(seeder, true)
