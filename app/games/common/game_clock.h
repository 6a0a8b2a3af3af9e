#pragma once

#include <QString>

// A game clock's text: whole minutes, a colon and two-digit seconds ("3:05"); below 0 reads "0:00".
QString gameClockText(int seconds);
