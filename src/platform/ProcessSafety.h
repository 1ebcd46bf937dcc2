#pragma once

// Keeps the process's memory out of core files: a crash would otherwise
// write the file password and every entry in clear to the disk. Call it first
// thing in main(), before any secret is read. The setting holds for the life
// of the process (and its exec'd children keep the zero core limit).
void disableCoreDumps();

// A write past the file-size limit (ulimit -f) fails with EFBIG, which the
// save reports while the old file stays, instead of ending the process with
// SIGXFSZ in the middle of it.
void ignoreFileSizeSignal();
