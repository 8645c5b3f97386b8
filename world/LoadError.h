// The error a data file that cannot be used gives: the file, the JSON path inside it, the problem.
#pragma once

#include <stdexcept>
#include <string>

namespace world {

// A data file that cannot be used. what() reads "<file>: at <json path>: <problem>".
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string jsonPath, std::string problem);
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, jsonPath_, problem_;
};

}  // namespace world
