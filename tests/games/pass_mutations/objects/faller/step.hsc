y += 1; if (y > 50) instance_change(conductor, false)
