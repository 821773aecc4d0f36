-- A module that does not compile: the game tries it under pcall and goes on without it.
return {
  broken =
