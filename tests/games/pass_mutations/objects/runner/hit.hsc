instance_create(other.x, other.y, dot); with (other) instance_change(painter, false)
