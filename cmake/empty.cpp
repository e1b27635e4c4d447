// Keeps the game target buildable while a subsystem folder is still empty.
