// Runs once: the persistent room keeps its state afterwards.
global.file = temp_directory + '/round_trip.sav';
// Data structures are not part of a save, so this list tells the runs apart.
global.notes = ds_list_create();
