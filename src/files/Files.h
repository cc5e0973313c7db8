// Whole-file reading and safe replacement of a file, through the FileSystem
// seam. Failures throw std::system_error carrying the operating system's
// error code.
//
// What a replacement guarantees:
// - The file is never left without a whole content, old or new. The new
//   content goes to a file beside the old one, is flushed, and is then
//   renamed over it, carrying the old file's owner, group, permission bits
//   and extended attributes (access control lists included).
// - Where that would change what the file is, the file is rewritten in
//   place instead: a file with more than one name, a file whose owner this
//   process cannot give to a new file (a shared file saved by a member of
//   its group), another user's file in a sticky or world-writable folder
//   (which an output refuses instead, see StrangersFile), a file in a
//   folder where nothing can be created. The space for the new content is reserved
//   first, the new content is written over the old and only then is the
//   file cut to its length; where the folder allows, a copy of the old
//   content stays beside the file (see FileSideNames.h) until the new
//   content is on disk, and after a failure the old content is put back.
//   Before the file is touched, a record of the whole new content is
//   synced beside it; a rewrite killed at any byte, of a file of any
//   length, is finished from that record by the next read that keeps the
//   file (readWholeFile with loaded) or the next replacement of it, so the
//   file holds the old or the new content.
// - Loads and saves of one file meet in turn: reading holds a shared lock
//   of the open file (F_OFD_SETLKW), replacing an exclusive one, each taken
//   on the file the name leads to once the lock is held; a reader waits for
//   a replacement in progress and a replacement for a read.
// - A device or a pipe is written into, never replaced.
// - Symbolic links are followed as the kernel follows them; given the route
//   that reading met, a replacement refuses (ELOOP) to follow any link that
//   was not there then or that leads elsewhere now, and writes nothing.
// - SIGXFSZ does not end the program: a file-size limit is EFBIG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileDescriptor.h"
#include "files/FileRoute.h"
#include "files/FileSystem.h"

namespace vortell {

struct ReadLimits {
  // More bytes than this before endByte is ENOMEM.
  std::size_t maxBytes = std::size_t{16} * 1024 * 1024;
  // Reading stops after this byte, if it is one (0 to 255).
  int endByte = -1;
};

// A file as reading left it for the replacement that follows: where its
// name led, and the file itself held open, so that no other file can take
// its inode number meanwhile.
struct LoadedFile {
  explicit LoadedFile(FileSystem& files) : file(files) {}
  FileRoute route;
  FileDescriptor file;  // open on a regular file; not valid for a pipe or device
  // The record a rewrite in place that was cut short left, from which the
  // file was finished before it was read (FileSideNames.h); empty if none.
  std::string finishedRewrite;
};

// What a replacement does with another owner's file in a world-writable or
// sticky folder: rewrites it where it is (the design, shared by a
// household), or refuses it (EACCES), as an output the program makes must.
enum class StrangersFile : std::uint8_t { RewrittenInPlace, Refused };

struct ReplaceOptions {
  // What reading the file met; the replacement goes nowhere else.
  const LoadedFile* loaded = nullptr;
  StrangersFile strangers = StrangersFile::RewrittenInPlace;
  // Files the name must not lead to (EEXIST, nothing written).
  std::vector<FileKey> untouchable;
};

// The file's content, byte for byte, up to and including limits.endByte.
// The file is opened without waiting for a writer; a pipe with a writer is
// waited on, and a signal the program handles ends the wait (EINTR).
// loaded, if given, receives where the name led and keeps the file open,
// and a rewrite of the file cut short is finished first.
std::string readWholeFile(FileSystem& files, const std::string& name, const ReadLimits& limits,
                          LoadedFile* loaded = nullptr);

// Content too large to hold whole: a way to hand over its bytes in order,
// piece by piece, as often as it is asked to, and its length, which is
// asked for only where a file is rewritten in place (the old content it
// overwrites is kept first).
struct FileContent {
  using Take = std::function<void(std::string_view piece)>;
  std::function<void(const Take& take)> pieces;
  std::function<std::size_t()> size;
};

// Bytes held whole, as a content; they must outlive it.
FileContent wholeContent(std::string_view bytes);

// Writes the content where the pipe, device or socket open at fd stands,
// waiting for it to take every byte. Throws std::system_error.
void writeToStream(FileSystem& files, int fd, const FileContent& content);

// Replaces the file's content with bytes as described above and gives the
// key of the file that holds them now.
FileKey replaceWholeFile(FileSystem& files, const std::string& name, std::string_view bytes,
                         const ReplaceOptions& options = {});
// The same with content written piece by piece. Rewritten in place, a
// content whose pieces do not add up to its size is EIO, and the file keeps
// its old content.
FileKey replaceWholeFile(FileSystem& files, const std::string& name, const FileContent& content,
                         const ReplaceOptions& options = {});

// The same on the real file system: the way to write any other file of the
// program as safely as the design is saved.
FileKey replaceWholeFile(const std::string& name, std::string_view bytes);
FileKey replaceWholeFile(const std::string& name, const FileContent& content);

}  // namespace vortell
