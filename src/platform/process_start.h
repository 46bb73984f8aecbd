// What the program sets for its whole process before anything else runs.
#pragma once

namespace quorvi {

// A write past a file-size limit (ulimit -f, a disk quota) raises SIGXFSZ, whose default action
// ends the process: the user's unsaved work is gone and a save's temporary file is left behind.
// With the signal ignored the write fails with EFBIG instead, which every save reports as a
// failure, keeping the previous file and removing its temporary one. Call first thing in main.
void prepare_process();

}  // namespace quorvi
