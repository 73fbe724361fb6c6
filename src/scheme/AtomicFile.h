// Whole-file input and output for the engine's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltan {

// Replaces the content of `path` so that, whatever happens meanwhile (a full disk, a crash, a
// kill), the file holds either its old content or the whole new one:
// - the new content goes to a fresh temporary file beside the target, created exclusively
//   (mkstemp), so a name planted in a shared folder can never redirect the write; its name is
//   short (the target's first bytes, a hash of the whole name, a random part), so a name up to
//   the system's limit can still be saved;
// - the temporary file is locked while it is written, so that the next save of the same target
//   removes the ones that saves killed midway left behind, and never one still being written;
// - a target that is a symbolic link is written through (see OutputTarget): the file it points
//   at gets the new content and the link stays a link;
// - an existing file keeps its permission bits and, where the system allows, its owner and
//   group; a new file gets the usual 0666 less the umask. A file with other hard links is
//   replaced: the other names keep the previous content;
// - the data is flushed to the disk before the rename and the folder after it.
// A target that is a device or a pipe (say /dev/stdout) is written in place. Throws
// std::runtime_error with the target's name and the system's reason on failure; the temporary
// file is then gone.
// Scratch files that die with the program (undo snapshots) skip the flushes: the rename alone
// keeps them whole, and a crash makes them worthless anyway.
enum class Durability { Flushed, Scratch };
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         Durability durability = Durability::Flushed);
void WriteFileAtomically(const std::string& path, const std::string& text,
                         Durability durability = Durability::Flushed);
// The same for a result file a method leaves beside its output: "" when written, else the
// message "Cannot write PATH" to show.
std::string WriteResultFile(const std::string& path, const std::string& text);

// The file that writing to `path` replaces. Symbolic links are followed the way the kernel's
// protected-symlinks rule allows: a link that sits in a folder writable by all with the sticky
// bit (/tmp, say) is followed only when it belongs to this user or to the folder's owner, so a
// link someone else planted there cannot send the output onto another file. Throws
// std::runtime_error saying which link was refused.
std::string OutputTarget(const std::string& path);

// Removes what saves of `target` (a path OutputTarget gave) that were killed midway left beside
// it: only this user's regular files named as its temporary files, and only those no running
// save holds. Returns how many went.
int RemoveStaleTemporaries(const std::string& target);

// True when both names lead to one file (after following links), or are the same name.
bool SameFile(const std::string& a, const std::string& b);

// The file's bytes, or nothing when it cannot be read, is not a regular file (a pipe or a device
// would block the reader or never end) or is larger than `limit` bytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, size_t limit);
// At most the first `limit` bytes of a regular file; nothing when it cannot be read or is not a
// regular file.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, size_t limit);
// True when `path` names a regular file (after following links).
bool IsRegularFile(const std::string& path);

}  // namespace veltan
