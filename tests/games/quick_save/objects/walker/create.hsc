// In secure mode a name with a folder is refused; a plain name is written.
game_save('sub/plain.sav');
game_save('plain.sav');
