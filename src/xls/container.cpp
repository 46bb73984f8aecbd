// The compound-document container: the only place that knows libgsf. The container is built in
// memory and saved as a whole through the project's one safe save, so the target changes only
// once every byte of the new file is on the disk.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <string_view>

#include "platform/file_save.h"
#include "xls/book_data.h"

namespace quorvi::xls {
namespace {

// Holds one reference to a libgsf object for the length of a save.
template <class T>
class Ref {
 public:
  explicit Ref(T* object) : object_(object) {}
  ~Ref() {
    if (object_ != nullptr) g_object_unref(object_);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};

// Closes an output that is still open; true when it was open and closed without an error.
bool close_output(GsfOutput* output) {
  if (output == nullptr || gsf_output_is_closed(output)) return false;
  return gsf_output_close(output) && gsf_output_error(output) == nullptr;
}

}  // namespace

bool save_compound_file(const std::string& path, const std::vector<std::uint8_t>& workbook) {
  Ref<GsfOutput> memory(gsf_output_memory_new());
  if (!memory) return false;
  {
    Ref<GsfOutfile> ole(gsf_outfile_msole_new(memory.get()));
    if (!ole) return false;
    Ref<GsfOutput> stream(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
    if (!stream) return false;
    const bool written = gsf_output_write(stream.get(), workbook.size(), workbook.data());
    const bool stream_closed = close_output(stream.get());
    if (!written || !stream_closed || !close_output(GSF_OUTPUT(ole.get()))) return false;
  }
  if (!gsf_output_is_closed(memory.get()) && !close_output(memory.get())) return false;
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
  const gsf_off_t size = gsf_output_size(memory.get());
  if (bytes == nullptr || size <= 0) return false;
  const std::string_view content(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  return save_atomically(path, content) == SaveOutcome::Saved;
}

}  // namespace quorvi::xls
