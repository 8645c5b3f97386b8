// The data-file error and its one-line message.
#include "world/LoadError.h"

namespace world {

LoadError::LoadError(std::string file, std::string jsonPath, std::string problem)
    : std::runtime_error(file + ": at " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + problem),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      problem_(std::move(problem)) {}

}  // namespace world
