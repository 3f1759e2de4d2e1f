t += 1;
if (t == 2) {
  x = 50;
  y = 60;
  hspeed = 2;
  v = 3;
  arr[2] = 'a';
  alarm[0] = 3;
  spark_id = instance_create(10, 10, spark);
  global.tile = tile_add(bg_tiles, 0, 0, 16, 16, 32, 32, 10);
  global.g = 7;
} else if (t >= 3) {
  show_debug_message('t=' + string(t) + ' x=' + string(x) + ' v=' + string(v) + ' arr=' + arr[2]
    + ' pos=' + string(spark_id.path_position) + ' tile=' + string(tile_exists(global.tile))
    + ' g=' + string(global.g));
  if (t == 3 && ds_list_size(global.notes) == 0) {
    // Change everything the save holds, and the persistent room on the way back.
    ds_list_add(global.notes, 'changed');
    x = 999;
    hspeed = 0;
    v = 100;
    arr[2] = 'b';
    alarm[0] = -1;
    with (spark) instance_destroy();
    tile_delete(global.tile);
    global.g = 0;
    instance_create(0, 0, spark);
    room_goto(store);
  } else if (t == 6) {
    show_debug_message('next id ' + string(instance_create(0, 0, spark)));
    room_goto(store);
  }
}
