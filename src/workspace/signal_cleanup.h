#pragma once

#include <filesystem>

// Interrupting the editor or the command line (SIGINT, SIGTERM, SIGHUP), or its own abort, must not leave its
// component files beside the save. The front ends install the handler; the workspace names the files to delete as it creates them.
namespace velmora::signal_cleanup {

// From now on those signals delete every named file and then end the process as the signal would have.
void install();

// Named files are tracked only once install() has run; the two calls are cheap otherwise.
void add(const std::filesystem::path& path);
void remove(const std::filesystem::path& path);

} // namespace velmora::signal_cleanup
