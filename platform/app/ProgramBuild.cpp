// The build id read from the executable's own note (NT_GNU_BUILD_ID), found through the loader.
#include "platform/app/ProgramBuild.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

namespace bd {

namespace {

int readMainProgramNote(dl_phdr_info* info, std::size_t, void* out) {
    // The first object the loader reports is the executable itself.
    auto* id = static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const unsigned char* name = p + sizeof note;
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            if (desc + note.n_descsz > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                char hex[3];
                for (unsigned k = 0; k < note.n_descsz; ++k) {
                    std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                    *id += hex;
                }
                return 1;
            }
            p = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    return 1;  // only the executable is looked at
}

}  // namespace

const std::string& ProgramBuild::id() {
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(readMainProgramNote, &found);
        return found;
    }();
    return id;
}

}  // namespace bd
