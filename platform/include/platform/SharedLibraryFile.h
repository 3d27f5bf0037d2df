#pragma once
#include <string>

/// Why the file at path cannot be handed to dlopen, or empty when it may be. The loader
/// maps the file's pieces where its headers say they lie: a file cut short makes the
/// process die of SIGBUS on touching them, so that is looked for first. Refused: what is
/// no regular file or cannot be read, what is no ELF shared object of this process's
/// class, byte order and machine, and a file shorter than its ELF, program and section
/// headers or the file bytes of any segment.
std::string SharedLibraryRefusal(const std::string& path);
