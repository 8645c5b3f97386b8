// Diagnostic log: developer-facing lines written to stderr and to a log file.
#pragma once

#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace bd {

class Log {
public:
    Log() = default;
    // Opens (appends to) a log file beside stderr; an unopenable file only disables the file copy.
    explicit Log(const std::string& filePath);

    // Writes one line to stderr and the log file.
    void line(std::string_view text);
    // Writes one line prefixed with "warning: ".
    void warn(std::string_view text);
    // Writes one line prefixed with "error: ".
    void error(std::string_view text);

    // Stops copying lines to stderr (tests keep their output readable); the file copy goes on.
    void setEcho(bool echo) { echo_ = echo; }
    // The most recent line written, for tests that check what was logged.
    std::string lastLine() const;
    // Every line since the log was made or last cleared.
    std::string history() const;
    void clearHistory();

private:
    mutable std::mutex mutex_;
    std::ofstream file_;
    bool echo_ = true;
    std::string last_;
    std::string history_;
};

}  // namespace bd
