with (painter) { instance_create(0, 0, seeder); instance_destroy() }
