#include "MediaPlayer.h"

#include "moc_MediaPlayer.cpp"
