instance_create(x, y, faller)
