// Tallies of the occasional work a frame may do beside drawing: programs built, meshes and
// textures uploaded, static batches built, glyphs rendered, and how long the frame spent drawing
// the world and the interface. One process-wide set, kept by the render thread; the render
// benchmark reads it before and after each frame to tell what its slowest frames did.
#pragma once

#include <chrono>
#include <cstddef>

namespace bd::gl {

struct WorkCounters {
    int programsBuilt = 0;
    double programMs = 0;
    int meshUploads = 0;
    std::size_t meshBytes = 0;
    double uploadMs = 0;
    int textureUploads = 0;
    int batchUpdates = 0;  // updates of the static batches that built cells
    int batchCellsBuilt = 0;
    double batchMs = 0;
    int glyphsRendered = 0;  // on the render thread (the baker's are not counted)
    double worldMs = 0, interfaceMs = 0;
};

// The process's tallies (they only grow).
WorkCounters& workCounters();

// Adds the milliseconds from its making to its end to a tally.
class WorkTimer {
public:
    explicit WorkTimer(double& into) : into_(into), start_(std::chrono::steady_clock::now()) {}
    WorkTimer(const WorkTimer&) = delete;
    WorkTimer& operator=(const WorkTimer&) = delete;
    ~WorkTimer() {
        into_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    double& into_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace bd::gl
