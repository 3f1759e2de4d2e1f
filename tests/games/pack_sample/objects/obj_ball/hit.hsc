instance_destroy();
