// The compound-document container: the only place that knows libgsf. The container is built in
// memory and saved as a whole through the project's one safe save, so the target changes only
// once every byte of the new file is on the disk.
//
// libgsf is opened when the first workbook is saved, not linked to the program: it brings GIO,
// libxml2 and their own libraries, whose loading and start-up every program start would pay
// otherwise, for a save most sessions make late or never.
#include <dlfcn.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <string_view>

#include "platform/file_save.h"
#include "xls/book_data.h"

namespace quorvi::xls {
namespace {

// The libgsf functions the container uses (and GObject's unref, which libgsf brings with it).
struct Gsf {
  decltype(&gsf_output_memory_new) output_memory_new = nullptr;
  decltype(&gsf_outfile_msole_new) outfile_msole_new = nullptr;
  decltype(&gsf_outfile_new_child) outfile_new_child = nullptr;
  decltype(&gsf_output_write) output_write = nullptr;
  decltype(&gsf_output_is_closed) output_is_closed = nullptr;
  decltype(&gsf_output_close) output_close = nullptr;
  decltype(&gsf_output_error) output_error = nullptr;
  decltype(&gsf_output_memory_get_bytes) output_memory_get_bytes = nullptr;
  decltype(&gsf_output_size) output_size = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
};

template <class F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// The library, opened once for the whole process and never closed (GObject types cannot be
// unloaded); none when it is missing or lacks a function, and every save then fails.
const Gsf* OpenGsf() {
  static const Gsf* const gsf = []() -> const Gsf* {
    void* library = dlopen(QUORVI_GSF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Gsf functions;
    const bool found = Find(library, "gsf_output_memory_new", functions.output_memory_new) &&
                       Find(library, "gsf_outfile_msole_new", functions.outfile_msole_new) &&
                       Find(library, "gsf_outfile_new_child", functions.outfile_new_child) &&
                       Find(library, "gsf_output_write", functions.output_write) &&
                       Find(library, "gsf_output_is_closed", functions.output_is_closed) &&
                       Find(library, "gsf_output_close", functions.output_close) &&
                       Find(library, "gsf_output_error", functions.output_error) &&
                       Find(library, "gsf_output_memory_get_bytes", functions.output_memory_get_bytes) &&
                       Find(library, "gsf_output_size", functions.output_size) &&
                       Find(library, "g_object_unref", functions.object_unref);
    return found ? &functions : nullptr;
  }();
  return gsf;
}

// Holds one reference to a libgsf object for the length of a save.
template <class T>
class Ref {
 public:
  Ref(const Gsf& gsf, T* object) : gsf_(gsf), object_(object) {}
  ~Ref() {
    if (object_ != nullptr) gsf_.object_unref(object_);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  const Gsf& gsf_;
  T* object_;
};

// The output a container or a memory output is (GObject instances start with their parent's
// instance, so the pointer is the same; GSF_OUTPUT() would check the type through the library's
// type functions).
template <class T>
GsfOutput* AsOutput(T* object) {
  return reinterpret_cast<GsfOutput*>(object);
}

// Closes an output that is still open; true when it was open and closed without an error.
bool close_output(const Gsf& gsf, GsfOutput* output) {
  if (output == nullptr || gsf.output_is_closed(output)) return false;
  return gsf.output_close(output) && gsf.output_error(output) == nullptr;
}

}  // namespace

bool save_compound_file(const std::string& path, const std::vector<std::uint8_t>& workbook, int* system_error) {
  if (system_error != nullptr) *system_error = 0;
  const Gsf* gsf = OpenGsf();
  if (gsf == nullptr) return false;
  Ref<GsfOutput> memory(*gsf, gsf->output_memory_new());
  if (!memory) return false;
  {
    Ref<GsfOutfile> ole(*gsf, gsf->outfile_msole_new(memory.get()));
    if (!ole) return false;
    Ref<GsfOutput> stream(*gsf, gsf->outfile_new_child(ole.get(), "Workbook", FALSE));
    if (!stream) return false;
    const bool written = gsf->output_write(stream.get(), workbook.size(), workbook.data());
    const bool stream_closed = close_output(*gsf, stream.get());
    if (!written || !stream_closed || !close_output(*gsf, AsOutput(ole.get()))) return false;
  }
  if (!gsf->output_is_closed(memory.get()) && !close_output(*gsf, memory.get())) return false;
  const guint8* bytes = gsf->output_memory_get_bytes(reinterpret_cast<GsfOutputMemory*>(memory.get()));
  const gsf_off_t size = gsf->output_size(memory.get());
  if (bytes == nullptr || size <= 0) return false;
  const std::string_view content(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  const SaveResult saved = save_atomically_with_reason(path, content);
  if (system_error != nullptr) *system_error = saved.Error;
  return saved.Outcome == SaveOutcome::Saved;
}

}  // namespace quorvi::xls
