#pragma once

#include <initializer_list>

// Between the portable part of the clean-up and each system's own.
namespace velmora::signal_cleanup {

// Marks the clean-up as wanted, so that add() starts keeping names.
void markInstalled();
// Deletes every named file; safe in a signal handler.
void removeNamedFiles();
// The system's own deletion of one name, given in UTF-8; safe in a signal handler.
void deleteNamed(const char* path);
// Removes the named files on each of these signals, then ends the process as the signal would have.
void catchSignals(std::initializer_list<int> signals);

} // namespace velmora::signal_cleanup
