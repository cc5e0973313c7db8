// snapshot_text FILE...: the text each saved snapshot shows, read back as
// the tests read the screen: the file's name on a line of its own, then its
// 30 text rows, trimmed. Scripts pick the pictures they need by what they
// show. Fails on a file that is no snapshot of the program's screen.
#include <cstdio>
#include <optional>

#include "platform/Platform.h"
#include "support/ScreenReader.h"
#include "support/SnapshotReader.h"

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::optional<vortell::Framebuffer> pixels = vortell::test::readSnapshot(argv[i]);
    if (!pixels) {
      std::fprintf(stderr, "snapshot_text: %s is no snapshot of the screen\n", argv[i]);
      status = 1;
      continue;
    }
    std::printf("%s\n%s", argv[i], vortell::test::screenDump(*pixels).c_str());
  }
  return status;
}
