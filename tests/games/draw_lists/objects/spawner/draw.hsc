// An instance made while drawing is drawn in the same walk (it joins the end of the room's
// order); a parent taken away leaves the child nothing to draw.
drawn += 1
if (drawn == 2) instance_create(40, 0, late_one)
if (drawn == 3) object_set_parent(child, -1)
