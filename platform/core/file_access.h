// Opening and judging files as the DOS calls did: a name is opened for
// reading only when it is a regular file, and a file counts as writable only
// when this user may write it and it is not read-only.
#pragma once

#include <string>

namespace platform {

// Opens `path` for reading (OF_READ); the descriptor, or -1 with errno set
// when the name cannot be opened or is no regular file (a directory, a
// device, a named pipe: EISDIR or EINVAL). Never waits for a pipe's writer,
// so every reader of outside files opens them through here.
int openRegularFile(const char* path);

// True when `path` is a regular file that this user may write (the system
// decides, with the effective ids) and that is not read-only: a file without
// any write bit counts as read-only even for the superuser, as the read-only
// attribute did.
bool mayWriteFile(const char* path);

// The system's own words for the error number `error` ("Datei oder
// Verzeichnis nicht gefunden" on a German desktop, in English where the
// system has no translation), as Windows-1252 text for a message.
std::string systemErrorText(int error);

} // namespace platform
