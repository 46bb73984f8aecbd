/*
 * Sets the signal disposition that prepare_process promises for the process.
 */
#include "platform/process_start.h"

#include <csignal>

namespace quorvi {

void prepare_process() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace quorvi
