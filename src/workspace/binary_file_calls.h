#pragma once

#include "workspace/binary_file.h"

#include <string>

// Shared by the portable part of BinaryFile and each system's own.
namespace velmora::file_calls {

// True when a test wants this call to fail; errno then reads as an I/O error.
bool injected(IoCall call);
// The description of errno, for the calls whose failure sets it.
std::string errnoText();

} // namespace velmora::file_calls
