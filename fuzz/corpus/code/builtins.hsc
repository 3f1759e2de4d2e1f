x = 10; y += 3; speed = 2; direction = 90; hspeed += 1
alarm[2] = 5; alarm[0] -= 1; depth = -x; visible = !visible
with (other) { x = other.x * 2; image_speed = 0.5 }
(100003).gravity = 0.25; a = (100003).gravity + other.x + id - object_index
motion_set(180, 4); b = instance_number(1) + instance_exists(100002)
