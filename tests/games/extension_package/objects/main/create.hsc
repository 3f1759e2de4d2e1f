show_debug_message(greet("player"));
show_debug_message(string(sum_all(1, 2, 3)));
show_debug_message(string(GAME_LIMIT));
show_debug_message(PKG_NAME);
// Other files of a package are unpacked into the temporary directory.
show_debug_message(string(file_exists(temp_directory + "/greeter/notes.txt")));
game_end();
