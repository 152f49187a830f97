#include "platform/window_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace engine {

RunWindowFunction OpenWindowLibrary(std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path file = (ec ? fs::path(".") : exe.parent_path()) / kWindowLibraryFile;
  // Bound at once, so a library built against another executable fails here and not mid-run.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = "cannot open the window library " + file.string() + ": " + (why ? why : "unknown");
    return nullptr;
  }
  void* entry = dlsym(library, kRunWindowSymbol);
  if (!entry) {
    error = "the window library " + file.string() + " has no " + kRunWindowSymbol;
    dlclose(library);
    return nullptr;
  }
  return reinterpret_cast<RunWindowFunction>(entry);
}

}  // namespace engine
