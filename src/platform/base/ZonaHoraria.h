#pragma once
// The process's local time zone, fixed once at start-up.

// With TZ unset, the C library checks its zone file for a change at every local-time
// conversion (a file-system call for each date read from the database). When TZ is unset and
// the zone file exists, TZ is set to name that same file: conversions give the same times, and
// the file is read once. A TZ set by the user is left as it is. To be called at the start of
// main, before any thread runs (it changes the environment). Nothing to do off glibc.
void FijarZonaHorariaDelProceso(const char* ArchivoZona = "/etc/localtime");
