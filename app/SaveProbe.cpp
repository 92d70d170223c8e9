#include "SaveProbe.h"

#include <cstdio>
#include <string>

#include "persistence/LocalDataBuffer.h"

namespace island {

void SaveProbe::Update() {
    // The previous frame's flush was committed at the end of that frame.
    if (frame > 0) {
        std::fprintf(stderr, "probe flushed %d\n", frame);
        std::fflush(stderr);
    }
    ++frame;
    LocalDataBuffer::SetInt("Probe_Frame", frame);
    LocalDataBuffer::SetString("Probe_Check", std::to_string(frame * 7));
    LocalDataBuffer::SetDouble("Probe_Half", frame / 2.0);
    LocalDataBuffer::SaveAll();
}

}  // namespace island
