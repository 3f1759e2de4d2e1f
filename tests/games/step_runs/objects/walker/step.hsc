// Each instance runs this in turn: its locals start unset, its text is its own.
var label, before;
label = "walker " + string(id) + ":"
before = x
x += 1
// A new instance's create event runs inside this one's step.
if (id == 100002 && x == 1) {
  instance_create(100, 0, walker)
  made += 1
}
// The middle one fails once: the rest of its step is skipped, the others go on.
if (id == 100003 && x == 12) missing_variable += 1
// The last one turns into an object whose step needs more registers.
if (id == 100004 && x == 22) instance_change(bigger, false)
show_debug_message(label + " " + string(before) + " -> " + string(x))
