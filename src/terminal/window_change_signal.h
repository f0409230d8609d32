#pragma once
// A change of the window's size made visible to poll. Curses turns SIGWINCH
// into KEY_RESIZE at its next read, but a key wait with no time limit would
// only get to that read once a key came: so the signal also leaves a byte in
// a pipe that the wait watches beside the keyboard.

namespace duemark {

// Once curses has started (it installs its own handler, which then still
// runs first, as before): adds the pipe. Once per process.
void watchWindowChanges();
// Readable after a SIGWINCH until clearWindowChanges; -1 if the pipe could
// not be made (waits then see a resize only with their next key).
int windowChangeFd();
// Before curses is asked for its keys: a signal that comes after this stays
// readable for the next wait.
void clearWindowChanges();

}  // namespace duemark
