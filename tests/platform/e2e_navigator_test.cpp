// placeholder until the walk is written
