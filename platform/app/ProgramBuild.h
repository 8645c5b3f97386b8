// Which build of the program is running: the linker's build id of the executable, so files the
// program makes for itself (the built island) can be told apart from another build's.
#pragma once

#include <string>

namespace bd {

class ProgramBuild {
public:
    // The executable's build id as hex digits; empty when it has none (then callers treat every
    // file made by a build as foreign).
    static const std::string& id();
};

}  // namespace bd
