// the start of a game and nothing else: the baseline of the game programs
game_end()
