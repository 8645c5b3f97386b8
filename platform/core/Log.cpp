// Diagnostic log implementation: one mutex, line-buffered to both sinks.
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace bd {

Log::Log(const std::string& filePath) {
    file_.open(filePath, std::ios::app);
    // Only a value beginning with 1 turns the echo off; the file copy is unaffected.
    if (const char* quiet = std::getenv("BUSDRIVE_QUIET"); quiet && *quiet == '1') echo_ = false;
}

void Log::line(std::string_view text) {
    // One lock covers both sinks and the kept text, so lines from different threads do not mix.
    std::lock_guard lock(mutex_);
    if (echo_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_.is_open()) {
        file_ << text << '\n';
        file_.flush();
    }
    last_.assign(text);
    // The size is checked before appending, so the line that crosses 1 MiB is kept whole. Later
    // lines are left out of the history until it is cleared, but still reach the sinks and last_.
    if (history_.size() < (1u << 20)) {
        history_.append(text);
        history_.push_back('\n');
    }
}

void Log::warn(std::string_view text) { line(std::string("warning: ").append(text)); }

void Log::error(std::string_view text) { line(std::string("error: ").append(text)); }

std::string Log::lastLine() const {
    std::lock_guard lock(mutex_);
    return last_;
}

std::string Log::history() const {
    std::lock_guard lock(mutex_);
    return history_;
}

void Log::clearHistory() {
    std::lock_guard lock(mutex_);
    history_.clear();
    last_.clear();
}

}  // namespace bd
